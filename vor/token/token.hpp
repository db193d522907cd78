// The vocabulary of the language: token kinds, the token record and the
// table of reserved words. Nothing here knows how text is scanned.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace token {

// A token's kind, compared by its text. Every kind the lexer produces views
// one of the constants below, so copying a token never copies its type text.
using TokenType = std::string_view;

// One token: its kind and its text. `Literal` is the token's bytes of the
// source, except for an ILLEGAL token of a byte from 128 up: that byte taken
// as a code point and written in UTF-8, two bytes. It is empty only for the
// end marker.
struct Token {
  TokenType Type;
  std::string Literal;

  friend bool operator==(const Token&, const Token&) = default;
};

// The type strings. They are prefixed so that none can collide with a C
// macro such as EOF.
inline constexpr TokenType kIllegal = "ILLEGAL";
inline constexpr TokenType kEndOfFile = "EOF";
inline constexpr TokenType kIdent = "IDENT";
inline constexpr TokenType kInt = "INT";

inline constexpr TokenType kAssign = "=";
inline constexpr TokenType kEqual = "==";
inline constexpr TokenType kBang = "!";
inline constexpr TokenType kNotEqual = "!=";
inline constexpr TokenType kPlus = "+";
inline constexpr TokenType kMinus = "-";
inline constexpr TokenType kAsterisk = "*";
inline constexpr TokenType kSlash = "/";
inline constexpr TokenType kLess = "<";
inline constexpr TokenType kGreater = ">";
inline constexpr TokenType kComma = ",";
inline constexpr TokenType kSemicolon = ";";
inline constexpr TokenType kLeftParen = "(";
inline constexpr TokenType kRightParen = ")";
inline constexpr TokenType kLeftBrace = "{";
inline constexpr TokenType kRightBrace = "}";

inline constexpr TokenType kFunction = "FUNCTION";
inline constexpr TokenType kLet = "LET";
inline constexpr TokenType kIf = "IF";
inline constexpr TokenType kElse = "ELSE";
inline constexpr TokenType kReturn = "RETURN";
inline constexpr TokenType kTrue = "TRUE";
inline constexpr TokenType kFalse = "FALSE";

// Every token kind above, in that order.
inline constexpr std::array<TokenType, 27> kTypes = {
    kIllegal,   kEndOfFile,  kIdent,    kInt,       kAssign,    kEqual,
    kBang,      kNotEqual,   kPlus,     kMinus,     kAsterisk,  kSlash,
    kLess,      kGreater,    kComma,    kSemicolon, kLeftParen, kRightParen,
    kLeftBrace, kRightBrace, kFunction, kLet,       kIf,        kElse,
    kReturn,    kTrue,       kFalse};

// A reserved word and its kind.
struct Keyword {
  std::string_view text;
  TokenType type;
};

// The reserved words, in their order of definition: the table of record.
// LookupKeyword and Keywords are both made from it.
inline constexpr std::array<Keyword, 7> kKeywordList = {{
    {"fn", kFunction},
    {"let", kLet},
    {"if", kIf},
    {"else", kElse},
    {"return", kReturn},
    {"true", kTrue},
    {"false", kFalse},
}};

namespace detail {

// No two reserved words share both their first byte and their length, so
// those two name the only reserved word that a word could be. This table
// holds, for each first byte and length, that word's place in kKeywordList
// counted from 1, or 0. Lengths past the longest reserved word share the
// last column, which names none.
inline constexpr std::size_t kLongestKeyword =
    std::max_element(kKeywordList.begin(), kKeywordList.end(),
                     [](const Keyword& a, const Keyword& b) {
                       return a.text.size() < b.text.size();
                     })
        ->text.size();
inline constexpr std::size_t kLengthColumns = kLongestKeyword + 2;

constexpr std::size_t candidateIndex(unsigned char first, std::size_t length) {
  return first * kLengthColumns + std::min(length, kLengthColumns - 1);
}

using KeywordCandidates = std::array<std::uint8_t, 256 * kLengthColumns>;

constexpr KeywordCandidates makeKeywordCandidates() {
  KeywordCandidates candidates{};
  for (std::size_t i = 0; i < kKeywordList.size(); ++i) {
    const std::string_view text = kKeywordList[i].text;
    candidates[candidateIndex(static_cast<unsigned char>(text[0]),
                              text.size())] = static_cast<std::uint8_t>(i + 1);
  }
  return candidates;
}

inline constexpr KeywordCandidates kKeywordCandidates = makeKeywordCandidates();

constexpr bool everyKeywordHasItsOwnShape() {
  return static_cast<std::size_t>(std::count_if(
             kKeywordCandidates.begin(), kKeywordCandidates.end(),
             [](std::uint8_t candidate) { return candidate != 0; })) ==
         kKeywordList.size();
}
static_assert(everyKeywordHasItsOwnShape(),
              "two reserved words share a first byte and a length");

}  // namespace detail

// Returns the kind of `word` if it is a reserved word (exact, case-sensitive,
// whole-word match), and nothing otherwise. It hashes nothing: one lookup by
// the word's first byte and length, then at most one comparison.
constexpr std::optional<TokenType> LookupKeyword(std::string_view word) {
  if (word.empty()) {
    return std::nullopt;
  }
  const std::uint8_t candidate =
      detail::kKeywordCandidates[detail::candidateIndex(
          static_cast<unsigned char>(word[0]), word.size())];
  if (candidate != 0 && word == kKeywordList[candidate - 1].text) {
    return kKeywordList[candidate - 1].type;
  }
  return std::nullopt;
}

// The reserved words and their kinds, as a map: exactly fn, let, if, else,
// return, true and false, built from kKeywordList before main runs and never
// changed afterwards. It gives the answers LookupKeyword gives.
extern const std::unordered_map<std::string_view, TokenType> Keywords;

}  // namespace token
