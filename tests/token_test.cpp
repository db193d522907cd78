#include "vor/token/token.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <unordered_map>

namespace {

TEST(Keywords, HoldsExactlyTheSevenReservedWords) {
  const std::unordered_map<std::string_view, token::TokenType> expected = {
      {"fn", "FUNCTION"}, {"let", "LET"},       {"if", "IF"},
      {"else", "ELSE"},   {"return", "RETURN"}, {"true", "TRUE"},
      {"false", "FALSE"}};
  EXPECT_EQ(token::Keywords, expected);
}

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
