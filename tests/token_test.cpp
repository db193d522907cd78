#include "vor/token/token.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace vor {
namespace {

// The seven words and their kinds, in the order of definition, by every
// way a map is read.
TEST(Keywords, HoldsExactlyTheSevenReservedWords) {
  const std::vector<std::pair<std::string_view, std::string_view>> expected = {
      {"fn", "FUNCTION"}, {"let", "LET"},       {"if", "IF"},
      {"else", "ELSE"},   {"return", "RETURN"}, {"true", "TRUE"},
      {"false", "FALSE"}};
  std::vector<std::pair<std::string_view, std::string_view>> iterated;
  for (const auto& [word, type] : token::Keywords) {
    iterated.emplace_back(word, type);
  }
  EXPECT_EQ(iterated, expected);
  EXPECT_EQ(token::Keywords.size(), 7U);
  for (const auto& [word, type] : expected) {
    const auto entry = token::Keywords.find(word);
    ASSERT_NE(entry, token::Keywords.end()) << word;
    EXPECT_EQ(entry->first, word);
    EXPECT_EQ(entry->second, type);
    EXPECT_EQ(token::Keywords.at(word), type);
    EXPECT_EQ(token::Keywords.count(word), 1U);
  }
  EXPECT_EQ(token::Keywords.find("Let"), token::Keywords.end());
  EXPECT_EQ(token::Keywords.count("function"), 0U);
  EXPECT_THROW(static_cast<void>(token::Keywords.at("iffy")),
               std::out_of_range);
}

// The table is a constant: a static initialiser in any translation unit
// may read it, however the units are ordered.
static_assert(token::Keywords.size() == 7);
static_assert(token::Keywords.at("fn") == token::kFunction);
static_assert(token::Keywords.find("lets") == token::Keywords.end());

// The lookup is constexpr: a parser may classify words at compile time.
static_assert(token::LookupKeyword("return") == token::kReturn);
static_assert(!token::LookupKeyword("returns").has_value());

TEST(Keywords, LookupMatchesWholeWordsExactly) {
  EXPECT_EQ(token::LookupKeyword("fn"), token::kFunction);
  EXPECT_EQ(token::LookupKeyword("return"), token::kReturn);
  for (const std::string_view word :
       {"function", "Let", "LET", "True", "iffy", "return_x", "", "f"}) {
    EXPECT_FALSE(token::LookupKeyword(word).has_value()) << word;
  }
}

// Every first byte with every length up to two past the longest reserved
// word, looked up at compile time: an out-of-bounds read in the lookup
// would not be a constant expression, and a wrong answer fails the
// assertion. For each first byte and length, the word of that byte
// repeated, and each reserved word of that length with its first byte
// replaced. (In parts, each within the compiler's budget of steps.)
constexpr std::optional<token::TokenType> plainLookup(std::string_view word) {
  for (const token::Keyword& keyword : token::kKeywordList) {
    if (keyword.text == word) {
      return keyword.type;
    }
  }
  return std::nullopt;
}

constexpr bool lookupAgreesForFirstBytes(int from, int to) {
  constexpr std::size_t kLongest = 6;  // "return"
  bool agrees = true;
  for (int first = from; first < to; ++first) {
    for (std::size_t length = 1; length <= kLongest + 2; ++length) {
      std::array<char, kLongest + 2> repeated{};
      for (char& byte : repeated) {
        byte = static_cast<char>(first);
      }
      const std::string_view word(repeated.data(), length);
      agrees = agrees && token::LookupKeyword(word) == plainLookup(word);
      for (const token::Keyword& keyword : token::kKeywordList) {
        if (keyword.text.size() == length) {
          std::array<char, kLongest + 2> replaced{};
          for (std::size_t i = 0; i < length; ++i) {
            replaced[i] = i == 0 ? static_cast<char>(first) : keyword.text[i];
          }
          const std::string_view near(replaced.data(), length);
          agrees = agrees && token::LookupKeyword(near) == plainLookup(near);
        }
      }
    }
  }
  return agrees;
}
static_assert(lookupAgreesForFirstBytes(0, 64));
static_assert(lookupAgreesForFirstBytes(64, 128));
static_assert(lookupAgreesForFirstBytes(128, 192));
static_assert(lookupAgreesForFirstBytes(192, 256));

// kTypes lists each of the language's 27 kinds once.
TEST(Types, ListsEveryKindOnce) {
  const std::set<std::string_view> expected = {
      "ILLEGAL", "EOF", "IDENT", "INT",    "=",    "==",   "!",
      "!=",      "+",   "-",     "*",      "/",    "<",    ">",
      ",",       ";",   "(",     ")",      "{",    "}",    "FUNCTION",
      "LET",     "IF",  "ELSE",  "RETURN", "TRUE", "FALSE"};
  const std::set<std::string_view> listed(token::kTypes.begin(),
                                          token::kTypes.end());
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(listed.size(), token::kTypes.size());
}

// Types are compared by their text, not by where the text lives.
TEST(Token, ComparesTypesByContent) {
  const std::string text = "IDENT";
  EXPECT_EQ((token::Token{text, "x"}), (token::Token{token::kIdent, "x"}));
  EXPECT_NE((token::Token{token::kInt, "x"}),
            (token::Token{token::kIdent, "x"}));
}

}  // namespace
}  // namespace vor
