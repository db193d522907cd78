/*
 * Copies kKeywordList into the Keywords map during dynamic initialization, so a static initializer
 * in another source file may run before it is filled.
 */
#include "vor/token/token.hpp"

namespace token {

namespace {

std::unordered_map<std::string_view, TokenType> makeKeywords() {
  std::unordered_map<std::string_view, TokenType> keywords;
  for (const Keyword& keyword : kKeywordList) {
    keywords.emplace(keyword.text, keyword.type);
  }
  return keywords;
}

}  // namespace

const std::unordered_map<std::string_view, TokenType> Keywords = makeKeywords();

}  // namespace token
