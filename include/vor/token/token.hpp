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
// name of the call made and what it requires to standard error, and ends
// the process with std::abort, as assert and a standard library's checked
// mode do. When 0, no such call reads or writes outside what it is given
// either: each says what it does instead. Unless it is defined before the
// first vor header, it is 1 in every build that checks asserts (NDEBUG not
// defined, as in CMake's Debug build) and under the standard library's
// own checks (libstdc++'s _GLIBCXX_ASSERTIONS, which _GLIBCXX_DEBUG
// implies, or a libc++ hardening mode other than none), and 0 otherwise.
// Every translation unit of a program must see the same value.
#ifndef VOR_ASSERTIONS
#if !defined(NDEBUG) || defined(_GLIBCXX_ASSERTIONS) || \
    (defined(_LIBCPP_HARDENING_MODE) &&                 \
     defined(_LIBCPP_HARDENING_MODE_NONE) &&            \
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

// Ends the process with the report of a broken invariant of vor's own: a
// fault of vor's, not of the caller's.
[[noreturn]] inline void invariantBroken(const char* type,
                                         const char* invariant) {
  std::fprintf(stderr, "vor: %s: invariant broken: %s\n", type, invariant);
  std::abort();
}

// How a token is written, as the vor program prints it: {Type:T Literal:L},
// each string's bytes as they are. The one home of that form, for
// operator<<, std::formatter and the program's token line.
inline constexpr std::string_view kTokenOpen = "{Type:";
inline constexpr std::string_view kTokenMiddle = " Literal:";
inline constexpr std::string_view kTokenClose = "}";

// Writes at `out`, which has room for two bytes, the literal of the
// ILLEGAL token of `byte`, as Token's `Literal` below says it is, and
// returns its length, 1 or 2. Both bytes are written either way (the
// second is no part of a literal of one byte), so that it needs no branch
// on the byte.
constexpr std::size_t putCharacter(unsigned char byte, char* out) {
  const unsigned twoBytes = byte >> 7;
  const unsigned first = 0xC0U | (byte >> 6U);
  // A mask, not a choice, which a compiler could make a branch.
  const unsigned mask = 0U - twoBytes;
  out[0] = static_cast<char>((first & mask) | (byte & ~mask));
  out[1] = static_cast<char>(0x80U | (byte & 0x3FU));
  return 1 + twoBytes;
}

// Checks `holds` where VOR_ASSERTIONS asks for it. In a constant
// expression, a requirement checked and broken is a compile error.
constexpr void require(bool holds, const char* call, const char* requirement) {
  if (VOR_ASSERTIONS && !holds) [[unlikely]] {
    requirementBroken(call, requirement);
  }
}

// Checks an invariant of `type`'s own where VOR_ASSERTIONS asks for it.
constexpr void check(bool holds, const char* type, const char* invariant) {
  if (VOR_ASSERTIONS && !holds) [[unlikely]] {
    invariantBroken(type, invariant);
  }
}

}  // namespace detail

// Every kind of token, each written once: its name (of the Kind enumerator
// and of the TokenType constant), its type string, and its spelling, the
// text that makes a token of it ("" where that text varies or is none). A
// kind whose spelling is a word is a reserved word, in this order. Kind,
// the constants, kTypes, SpellingOf, kKeywordList and Keywords are all
// expanded from this one list, which is undefined again at the end of
// this header.
#define VOR_TOKEN_KINDS(KIND)       \
  KIND(kIllegal, "ILLEGAL", "")     \
  KIND(kEndOfFile, "EOF", "")       \
  KIND(kIdent, "IDENT", "")         \
  KIND(kInt, "INT", "")             \
  KIND(kAssign, "=", "=")           \
  KIND(kEqual, "==", "==")          \
  KIND(kBang, "!", "!")             \
  KIND(kNotEqual, "!=", "!=")       \
  KIND(kPlus, "+", "+")             \
  KIND(kMinus, "-", "-")            \
  KIND(kAsterisk, "*", "*")         \
  KIND(kSlash, "/", "/")            \
  KIND(kLess, "<", "<")             \
  KIND(kGreater, ">", ">")          \
  KIND(kComma, ",", ",")            \
  KIND(kSemicolon, ";", ";")        \
  KIND(kLeftParen, "(", "(")        \
  KIND(kRightParen, ")", ")")       \
  KIND(kLeftBrace, "{", "{")        \
  KIND(kRightBrace, "}", "}")       \
  KIND(kFunction, "FUNCTION", "fn") \
  KIND(kLet, "LET", "let")          \
  KIND(kIf, "IF", "if")             \
  KIND(kElse, "ELSE", "else")       \
  KIND(kReturn, "RETURN", "return") \
  KIND(kTrue, "TRUE", "true")       \
  KIND(kFalse, "FALSE", "false")

// A token's kind as a value, for a switch or an index into a table of
// kKindCount entries. Each enumerator has the name of its TokenType
// constant below (Kind::kLet beside kLet), and static_cast<std::size_t>
// of it is its index in kTypes. (Declared before the constants: g++'s
// -Wshadow would take enumerators declared after them for shadows.)
enum class Kind : std::uint8_t {
#define VOR_KIND_ENUMERATOR(name, type, spelling) name,
  VOR_TOKEN_KINDS(VOR_KIND_ENUMERATOR)
#undef VOR_KIND_ENUMERATOR
};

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

// The type string of each kind, by the kind's name: kLet is "LET", kEqual
// "==", kEndOfFile "EOF". The `k` prefix keeps each clear of C macros such
// as EOF.
#define VOR_KIND_CONSTANT(name, type, spelling) \
  inline constexpr TokenType name = type;
VOR_TOKEN_KINDS(VOR_KIND_CONSTANT)
#undef VOR_KIND_CONSTANT

namespace detail {

constexpr std::size_t indexOf(Kind kind) {
  return static_cast<std::size_t>(kind);
}

// A kind's entry in the list above.
struct KindRecord {
  TokenType type;
  std::string_view spelling;
};

// The list above as a table, in Kind's order.
inline constexpr auto kKindRecords = std::to_array<KindRecord>({
#define VOR_KIND_RECORD(name, type, spelling) {type, spelling},
    VOR_TOKEN_KINDS(VOR_KIND_RECORD)
#undef VOR_KIND_RECORD
});

}  // namespace detail

// The number of kinds: the size of a table indexed by Kind.
inline constexpr std::size_t kKindCount = detail::kKindRecords.size();

namespace detail {

constexpr std::array<TokenType, kKindCount> makeTypes() {
  std::array<TokenType, kKindCount> types{};
  for (std::size_t i = 0; i < kKindCount; ++i) {
    types[i] = kKindRecords[i].type;
  }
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

// True when `spelling` is a word, as a reserved word's is: it begins with
// a letter (the spellings of operators and delimiters begin with none).
constexpr bool isWord(std::string_view spelling) {
  if (spelling.empty()) {
    return false;
  }
  const char first = spelling[0];
  return (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
}

constexpr std::size_t countReservedWords() {
  std::size_t count = 0;
  for (const KindRecord& record : kKindRecords) {
    count += isWord(record.spelling) ? 1U : 0U;
  }
  return count;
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

namespace detail {

constexpr std::array<Keyword, countReservedWords()> makeKeywordList() {
  std::array<Keyword, countReservedWords()> words{};
  std::size_t next = 0;
  for (std::size_t i = 0; i < kKindCount; ++i) {
    if (isWord(kKindRecords[i].spelling)) {
      words[next++] = {kKindRecords[i].spelling, static_cast<Kind>(i)};
    }
  }
  return words;
}

}  // namespace detail

// The reserved words, in their order of definition, each with its kind.
inline constexpr std::array<Keyword, detail::countReservedWords()>
    kKeywordList = detail::makeKeywordList();

namespace detail {

// The place of `word` in kKeywordList, or kKeywordList.size() when it is
// no reserved word: the one search from a word to its kind, which
// Keywords, LookupKeyword and the lexer all make.
constexpr std::size_t keywordIndex(std::string_view word) {
  std::size_t index = 0;
  while (index < kKeywordList.size() && kKeywordList[index].text != word) {
    ++index;
  }
  return index;
}

}  // namespace detail

// Returns the text that makes a token of `kind`: its reserved word for a
// keyword ("let" for Kind::kLet, "fn" for Kind::kFunction), its own bytes
// for an operator or a delimiter ("==", "("), and "" for kIdent, kInt,
// kIllegal and kEndOfFile, whose text varies or is none: what a parser's
// message names ("expected ')'"). REQUIRES: `kind` is one of Kind's
// enumerators (checked); a value that is none gives "".
constexpr std::string_view SpellingOf(Kind kind) {
  const std::size_t index = detail::indexOf(kind);
  detail::require(index < kKindCount, "vor::token::SpellingOf",
                  "a kind that is one of Kind's enumerators");
  return index < kKindCount ? detail::kKindRecords[index].spelling
                            : std::string_view{};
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

  // The entry of `word`, or end().
  [[nodiscard]] constexpr const_iterator find(std::string_view word) const {
    return begin() + detail::keywordIndex(word);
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

// The reserved words of kKeywordList and their types, as a map:
// Keywords.at("fn") is "FUNCTION".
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

#undef VOR_TOKEN_KINDS

#endif  // C++20
