// A static initialiser in a translation unit of its own, which may run
// before any other: it reads vor's keyword table as a parser building its
// own tables at start-up would.
#include "early_keywords.hpp"

#include <cstddef>

#include <vor/token/token.hpp>

namespace {

std::size_t countKeywords() {
  std::size_t count = 0;
  for (const auto& [word, type] : vor::token::Keywords) {
    count += vor::token::Keywords.find(word) != vor::token::Keywords.end() &&
             vor::token::Keywords.at(word) == type;
  }
  return count;
}

}  // namespace

const std::size_t kKeywordsSeenAtStart = countKeywords();
