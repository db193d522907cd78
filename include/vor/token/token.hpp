// The vocabulary of the language: the token kinds, the token record and the
// table of reserved words. Nothing here knows how text is scanned.
//
// This header is the reference of every name it declares: what each
// promises is said once, beside its declaration. Names in a namespace
// `detail` are not public. docs/library.md is the guide to using them.
#pragma once

// Compiled as C++17, these headers would stop at each C++20 feature they
// use, with an error for each (some compilers name the standard, some do
// not); this says what they need, once, at the first line, and skips the
// rest.
#if __cplusplus < 202002L
#error "vor's headers need C++20 or later: compile with -std=c++20"
#else

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#if defined(__cpp_exceptions)
#include <stdexcept>
#endif

#include "vor/version.hpp"  // IWYU pragma: export

// VOR_ASSERTIONS, when 1, makes every REQUIRES of these headers that can be
// checked cheaply a check: a call that breaks one writes "vor: " and the
// call's name and what it requires to standard error, and ends the process
// with std::abort, as a standard library's checked mode does. When 0, no
// such call reads or writes outside what it is given either: each says
// what it does instead. Unless it is defined before the first vor header,
// it follows the standard library's own checks: 1 under libstdc++'s
// _GLIBCXX_ASSERTIONS (which _GLIBCXX_DEBUG implies) or a libc++ hardening
// mode other than none, 0 otherwise. Every translation unit of a program
// must see the same value.
#ifndef VOR_ASSERTIONS
#if defined(_GLIBCXX_ASSERTIONS) ||          \
    (defined(_LIBCPP_HARDENING_MODE) &&      \
     defined(_LIBCPP_HARDENING_MODE_NONE) && \
     _LIBCPP_HARDENING_MODE != _LIBCPP_HARDENING_MODE_NONE)
#define VOR_ASSERTIONS 1
#else
#define VOR_ASSERTIONS 0
#endif
#endif

namespace vor::token {
namespace detail {

// Ends the process with the report of a broken REQUIRES.
[[noreturn]] inline void requirementBroken(const char* call,
                                           const char* requirement) {
  std::fprintf(stderr, "vor: %s: REQUIRES %s\n", call, requirement);
  std::abort();
}

// How a token is written, as the vor program prints it: {Type:T Literal:L},
// each string's bytes as they are. The one home of that form, for
// operator<<, std::formatter and the program's token line.
inline constexpr std::string_view kTokenOpen = "{Type:";
inline constexpr std::string_view kTokenMiddle = " Literal:";
inline constexpr std::string_view kTokenClose = "}";

// Writes at `out`, which has room for two bytes, the literal of the
// ILLEGAL token of `byte`: the byte taken as a code point and written in
// UTF-8, one byte below 128 and two (U+0080 to U+00FF) from 128 up.
// Returns how many bytes it wrote.
constexpr std::size_t putCharacter(unsigned char byte, char* out) {
  if (byte < 0x80) {
    out[0] = static_cast<char>(byte);
    return 1;
  }
  out[0] = static_cast<char>(0xC0 | (byte >> 6));
  out[1] = static_cast<char>(0x80 | (byte & 0x3F));
  return 2;
}

// Checks `holds` where VOR_ASSERTIONS asks for it. In a constant
// expression, a requirement checked and broken is a compile error.
constexpr void require(bool holds, const char* call, const char* requirement) {
  if (VOR_ASSERTIONS && !holds) [[unlikely]] {
    requirementBroken(call, requirement);
  }
}

}  // namespace detail

// A token's kind as a value, for a switch or an index into a table of
// kKindCount entries. Each enumerator has the name of its TokenType
// constant below (Kind::kLet beside kLet), and static_cast<std::size_t>
// of it is its index in kTypes. (Declared before the constants: g++'s
// -Wshadow would take enumerators declared after them for shadows.)
enum class Kind : std::uint8_t {
  kIllegal,
  kEndOfFile,
  kIdent,
  kInt,
  kAssign,
  kEqual,
  kBang,
  kNotEqual,
  kPlus,
  kMinus,
  kAsterisk,
  kSlash,
  kLess,
  kGreater,
  kComma,
  kSemicolon,
  kLeftParen,
  kRightParen,
  kLeftBrace,
  kRightBrace,
  kFunction,
  kLet,
  kIf,
  kElse,
  kReturn,
  kTrue,
  kFalse,
};

// The number of kinds: the size of a table indexed by Kind.
inline constexpr std::size_t kKindCount =
    static_cast<std::size_t>(Kind::kFalse) + 1;

// A token's kind, compared by its text. Every token the lexer makes views
// one of the constants below, which live as long as the program, so
// copying a token never copies its type text. A token made by hand must
// view text that outlives it too: a TokenType made from a temporary
// std::string dangles.
using TokenType = std::string_view;

// One token: its kind and its text. `Literal` is the token's bytes of the
// source, except for an ILLEGAL token of a byte from 128 up: that byte
// taken as a code point and written in UTF-8, two bytes (U+0080 to
// U+00FF). It is empty only for EOF. Compared field by field.
struct Token {
  TokenType Type;
  std::string Literal;

  friend bool operator==(const Token&, const Token&) = default;
};

// The type strings, one per Kind. The `k` prefix keeps each clear of C
// macros such as EOF.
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

namespace detail {

constexpr std::size_t indexOf(Kind kind) {
  return static_cast<std::size_t>(kind);
}

// Each kind's type string, set by the kind's name, so that a kind can sit
// nowhere but at its own index.
constexpr std::array<TokenType, kKindCount> makeTypes() {
  std::array<TokenType, kKindCount> types{};
  types[indexOf(Kind::kIllegal)] = kIllegal;
  types[indexOf(Kind::kEndOfFile)] = kEndOfFile;
  types[indexOf(Kind::kIdent)] = kIdent;
  types[indexOf(Kind::kInt)] = kInt;
  types[indexOf(Kind::kAssign)] = kAssign;
  types[indexOf(Kind::kEqual)] = kEqual;
  types[indexOf(Kind::kBang)] = kBang;
  types[indexOf(Kind::kNotEqual)] = kNotEqual;
  types[indexOf(Kind::kPlus)] = kPlus;
  types[indexOf(Kind::kMinus)] = kMinus;
  types[indexOf(Kind::kAsterisk)] = kAsterisk;
  types[indexOf(Kind::kSlash)] = kSlash;
  types[indexOf(Kind::kLess)] = kLess;
  types[indexOf(Kind::kGreater)] = kGreater;
  types[indexOf(Kind::kComma)] = kComma;
  types[indexOf(Kind::kSemicolon)] = kSemicolon;
  types[indexOf(Kind::kLeftParen)] = kLeftParen;
  types[indexOf(Kind::kRightParen)] = kRightParen;
  types[indexOf(Kind::kLeftBrace)] = kLeftBrace;
  types[indexOf(Kind::kRightBrace)] = kRightBrace;
  types[indexOf(Kind::kFunction)] = kFunction;
  types[indexOf(Kind::kLet)] = kLet;
  types[indexOf(Kind::kIf)] = kIf;
  types[indexOf(Kind::kElse)] = kElse;
  types[indexOf(Kind::kReturn)] = kReturn;
  types[indexOf(Kind::kTrue)] = kTrue;
  types[indexOf(Kind::kFalse)] = kFalse;
  return types;
}

// True when every kind has a type string and no two share one.
constexpr bool eachKindHasItsOwnType(
    const std::array<TokenType, kKindCount>& types) {
  bool distinct = true;
  for (std::size_t i = 0; i < types.size(); ++i) {
    distinct = distinct && !types[i].empty();
    for (std::size_t j = 0; j < i; ++j) {
      distinct = distinct && types[i] != types[j];
    }
  }
  return distinct;
}

}  // namespace detail

// Every kind's type string: kTypes[static_cast<std::size_t>(kind)] is the
// type of `kind`, so the array lists the kinds in Kind's order.
inline constexpr std::array<TokenType, kKindCount> kTypes = detail::makeTypes();

static_assert(detail::eachKindHasItsOwnType(kTypes),
              "every Kind needs a type string of its own in kTypes");

// Returns the type string of `kind`: TypeOf(Kind::kFunction) is
// "FUNCTION". REQUIRES: `kind` is one of Kind's enumerators (checked); a
// value that is none gives "ILLEGAL".
constexpr TokenType TypeOf(Kind kind) {
  const std::size_t index = detail::indexOf(kind);
  detail::require(index < kKindCount, "vor::token::TypeOf",
                  "a kind that is one of Kind's enumerators");
  return kTypes[index < kKindCount ? index : 0];
}

// Returns the Kind whose type string is `type`, compared by its text, and
// nothing for a string that names no kind: KindOf("FUNCTION") is
// Kind::kFunction, KindOf("fn") is empty.
constexpr std::optional<Kind> KindOf(TokenType type) {
  for (std::size_t i = 0; i < kTypes.size(); ++i) {
    if (kTypes[i] == type) {
      return static_cast<Kind>(i);
    }
  }
  return std::nullopt;
}

// A reserved word and its kind.
struct Keyword {
  std::string_view text;
  Kind kind;
};

// The reserved words, in their order of definition: the table of record,
// from which Keywords, LookupKeyword and SpellingOf read them.
inline constexpr std::array<Keyword, 7> kKeywordList = {{
    {"fn", Kind::kFunction},
    {"let", Kind::kLet},
    {"if", Kind::kIf},
    {"else", Kind::kElse},
    {"return", Kind::kReturn},
    {"true", Kind::kTrue},
    {"false", Kind::kFalse},
}};

// Returns the text that makes a token of `kind`: its reserved word for a
// keyword ("let" for Kind::kLet, "fn" for Kind::kFunction), its own bytes
// for an operator or a delimiter ("==", "("), and "" for kIdent, kInt,
// kIllegal and kEndOfFile, whose text varies or is none: what a parser's
// message names ("expected ')'"). REQUIRES: `kind` is one of Kind's
// enumerators (checked); a value that is none gives "".
constexpr std::string_view SpellingOf(Kind kind) {
  if (detail::indexOf(kind) >= kKindCount) {
    detail::require(false, "vor::token::SpellingOf",
                    "a kind that is one of Kind's enumerators");
    return {};
  }
  for (const Keyword& keyword : kKeywordList) {
    if (keyword.kind == kind) {
      return keyword.text;
    }
  }
  switch (kind) {
    case Kind::kIllegal:
    case Kind::kEndOfFile:
    case Kind::kIdent:
    case Kind::kInt:
      return {};
    default:
      return TypeOf(kind);  // an operator's type string is its text
  }
}

// A read-only map from each reserved word to its type, read as a standard
// map is read: size(), empty(), find(word) against end(), count(word),
// contains(word), at(word), and iteration from begin() to end() over pairs
// of `first` (the word) and `second` (its type), in kKeywordList's order.
// Matching is exact, case-sensitive and on the whole word. It is a constant
// made by the compiler, so it is complete before any code of the program
// runs: a static initialiser in any translation unit may read it, in every
// mode of the standard library. Every member is constexpr.
class KeywordTable {
 public:
  using key_type = std::string_view;
  using mapped_type = TokenType;
  using value_type = std::pair<std::string_view, TokenType>;
  using size_type = std::size_t;
  using const_iterator = const value_type*;
  using iterator = const_iterator;

  constexpr KeywordTable() {
    for (size_type i = 0; i < kKeywordList.size(); ++i) {
      entries_[i] = {kKeywordList[i].text, TypeOf(kKeywordList[i].kind)};
    }
  }

  [[nodiscard]] constexpr const_iterator begin() const {
    return entries_.data();
  }
  [[nodiscard]] constexpr const_iterator end() const {
    return entries_.data() + entries_.size();
  }
  [[nodiscard]] constexpr size_type size() const { return entries_.size(); }
  [[nodiscard]] constexpr bool empty() const { return entries_.empty(); }

  // The entry of `word`, or end(). Seven words need no hashing: each is
  // compared in turn, length first.
  [[nodiscard]] constexpr const_iterator find(std::string_view word) const {
    for (const value_type& entry : entries_) {
      if (entry.first == word) {
        return &entry;
      }
    }
    return end();
  }
  [[nodiscard]] constexpr size_type count(std::string_view word) const {
    return find(word) == end() ? 0 : 1;
  }
  [[nodiscard]] constexpr bool contains(std::string_view word) const {
    return find(word) != end();
  }
  // The type of `word`. When it is no reserved word, throws
  // std::out_of_range; built without exceptions (-fno-exceptions), ends the
  // process with std::abort instead, as the standard library's own `at`
  // does then.
  [[nodiscard]] constexpr const TokenType& at(std::string_view word) const {
    const const_iterator entry = find(word);
    if (entry == end()) {
#if defined(__cpp_exceptions)
      throw std::out_of_range("vor::token::Keywords.at: not a reserved word");
#else
      std::abort();
#endif
    }
    return entry->second;
  }

 private:
  std::array<value_type, kKeywordList.size()> entries_{};
};

// The reserved words and their types: exactly fn (FUNCTION), let, if, else,
// return, true and false (each its own text in capitals).
inline constexpr KeywordTable Keywords{};

// Returns the type of `word` if it is a reserved word, and nothing
// otherwise: the answer Keywords gives.
constexpr std::optional<TokenType> LookupKeyword(std::string_view word) {
  if (const KeywordTable::const_iterator entry = Keywords.find(word);
      entry != Keywords.end()) {
    return entry->second;
  }
  return std::nullopt;
}

}  // namespace vor::token

#endif  // C++20
