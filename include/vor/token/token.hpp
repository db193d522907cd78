// The vocabulary of the language: token kinds, the token record and the
// table of reserved words. Nothing here knows how text is scanned. Every
// name here is public and documented in docs/library.md (installed with
// libvor-dev under /usr/share/doc/libvor-dev/); a namespace `detail` is not.
#pragma once

// An older standard would fail at the first constexpr table with a message
// that says nothing of the cause; this says it, and skips the rest.
#if __cplusplus < 202002L
#error "vor's headers need C++20 or later: compile with -std=c++20"
#else

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#if defined(__cpp_exceptions)
#include <stdexcept>
#else
#include <cstdlib>
#endif

namespace vor::token {

// A token's kind as a value, for a switch or an index into a table: one
// enumerator for each TokenType constant below, in kTypes' order, with
// the same name. (Declared before the constants: g++'s -Wshadow would
// take enumerators declared after them for shadows.)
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

// A token's kind, compared by its text. Every kind the lexer produces views
// one of the constants below, which live as long as the program, so copying
// a token never copies its type text. A token made by hand must view text
// that outlives it too: a TokenType made from a temporary string dangles.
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

// Every token kind above, in that order: kTypes[i] is the type of the
// Kind whose value is i.
inline constexpr std::array<TokenType, 27> kTypes = {
    kIllegal,   kEndOfFile,  kIdent,    kInt,       kAssign,    kEqual,
    kBang,      kNotEqual,   kPlus,     kMinus,     kAsterisk,  kSlash,
    kLess,      kGreater,    kComma,    kSemicolon, kLeftParen, kRightParen,
    kLeftBrace, kRightBrace, kFunction, kLet,       kIf,        kElse,
    kReturn,    kTrue,       kFalse};

// The number of kinds: the size of a table indexed by Kind.
inline constexpr std::size_t kKindCount = kTypes.size();

static_assert(static_cast<std::size_t>(Kind::kFalse) + 1 == kKindCount,
              "one Kind for each entry of kTypes");

// Returns the type string of `kind`. REQUIRES: `kind` is one of Kind's
// enumerators.
constexpr TokenType TypeOf(Kind kind) {
  return kTypes[static_cast<std::size_t>(kind)];
}

// Returns the Kind whose type string is `type` (compared by its text), and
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
  TokenType type;
};

// The reserved words, in their order of definition: the table of record,
// from which Keywords and LookupKeyword are made.
inline constexpr std::array<Keyword, 7> kKeywordList = {{
    {"fn", kFunction},
    {"let", kLet},
    {"if", kIf},
    {"else", kElse},
    {"return", kReturn},
    {"true", kTrue},
    {"false", kFalse},
}};

// A read-only map from each reserved word to its kind, read as a standard
// map is read: size(), find(word) against end(), count(word), at(word) and
// iteration over pairs of `first` (the word) and `second` (its kind), in
// kKeywordList's order. It is a constant, made by the compiler: it is
// complete before any code of the program runs, and the same in every
// translation unit, whatever the standard library's mode.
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
      entries_[i] = {kKeywordList[i].text, kKeywordList[i].type};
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

  // The entry of `word` (exact, case-sensitive, whole-word match), or end().
  // Seven words need no hashing: each is compared, length first.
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
  // The kind of `word`. When it is no reserved word, throws
  // std::out_of_range; built without exceptions, ends the process with
  // std::abort instead, as the standard library's own `at` does then.
  [[nodiscard]] constexpr const TokenType& at(std::string_view word) const {
    const const_iterator entry = find(word);
    if (entry == end()) {
#if defined(__cpp_exceptions)
      throw std::out_of_range("vor::token::Keywords::at: not a reserved word");
#else
      std::abort();
#endif
    }
    return entry->second;
  }

 private:
  std::array<value_type, kKeywordList.size()> entries_{};
};

// The reserved words and their kinds: exactly fn, let, if, else, return,
// true and false.
inline constexpr KeywordTable Keywords{};

// Returns the kind of `word` if it is a reserved word (exact, case-sensitive,
// whole-word match), and nothing otherwise: the answer Keywords gives.
constexpr std::optional<TokenType> LookupKeyword(std::string_view word) {
  if (const KeywordTable::const_iterator entry = Keywords.find(word);
      entry != Keywords.end()) {
    return entry->second;
  }
  return std::nullopt;
}

}  // namespace vor::token

#endif  // C++20
