// The vocabulary of the language: token kinds, the token record and the
// table of reserved words. Nothing here knows how text is scanned.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace token {

// A token's kind, compared by its text. Every kind the lexer produces views
// one of the constants below, so copying a token never copies its type text.
using TokenType = std::string_view;

// One token: its kind and the exact source text it stands for. `Literal` is
// empty only for the end marker.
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

// The reserved words, in their order of definition; `Keywords` is built
// from this list, and code that needs the words at compile time reads it.
inline constexpr std::array<Keyword, 7> kKeywordList = {{
    {"fn", kFunction},
    {"let", kLet},
    {"if", kIf},
    {"else", kElse},
    {"return", kReturn},
    {"true", kTrue},
    {"false", kFalse},
}};

// The reserved words and their kinds: exactly fn, let, if, else, return,
// true and false. Built before main runs and never changed afterwards.
//
// This map is the table of record. The lexer does not hash words: it makes
// its own check, built from kKeywordList, and is held to this map by a
// test that classifies every keyword and its near misses both ways, and by
// the fuzz targets, whose reference lexer looks every word up here.
extern const std::unordered_map<std::string_view, TokenType> Keywords;

// Returns the kind of `word` if it is a reserved word (exact, case-sensitive,
// whole-word match), and nothing otherwise.
std::optional<TokenType> LookupKeyword(std::string_view word);

}  // namespace token
