// The lexer's definitions. The library is header-only, and NextLexeme and
// NextToken are on every caller's hot path: with their whole bodies in the
// caller's loop, its compiler keeps the lexer's place in registers and
// makes, of each token, only what the caller uses of it. Include
// vor/lexer/lexer.hpp, not this file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "vor/lexer/lexer.hpp"
#include "vor/token/token.hpp"

namespace vor::lexer {
namespace detail {

// What a byte can be, for the runs the scans read: white space, words and
// numbers.
enum class ByteClass : std::uint8_t {
  kOther,
  kWhitespace,  // blank, tab, LF and CR only (not VT or FF)
  kLetter,      // A-Z, a-z and the underscore
  kDigit,       // 0-9
};

constexpr std::array<ByteClass, 256> makeByteClasses() {
  std::array<ByteClass, 256> classes{};
  for (const char c : {' ', '\t', '\n', '\r'}) {
    classes[static_cast<unsigned char>(c)] = ByteClass::kWhitespace;
  }
  for (unsigned char c = 'a'; c <= 'z'; ++c) {
    classes[c] = ByteClass::kLetter;
  }
  for (unsigned char c = 'A'; c <= 'Z'; ++c) {
    classes[c] = ByteClass::kLetter;
  }
  classes['_'] = ByteClass::kLetter;
  for (unsigned char c = '0'; c <= '9'; ++c) {
    classes[c] = ByteClass::kDigit;
  }
  return classes;
}

// The class of every byte, the 0 byte's kOther.
inline constexpr std::array<ByteClass, 256> kByteClasses = makeByteClasses();

constexpr bool isLetter(unsigned char c) {
  return kByteClasses[c] == ByteClass::kLetter;
}

constexpr bool isDigit(unsigned char c) {
  return kByteClasses[c] == ByteClass::kDigit;
}

constexpr bool isWhitespace(unsigned char c) {
  return kByteClasses[c] == ByteClass::kWhitespace;
}

// The kind of the token that each byte makes on its own: the operator or
// delimiter spelled by that byte (= and ! included, which are that when no
// = follows them), and ILLEGAL for every other byte. Made from the token
// model's spellings, so it holds no rule of its own.
constexpr std::array<token::Kind, 256> makeOneByteKinds() {
  std::array<token::Kind, 256> kinds{};
  for (std::size_t i = 0; i < token::kKindCount; ++i) {
    const auto kind = static_cast<token::Kind>(i);
    const std::string_view spelling = token::SpellingOf(kind);
    if (spelling.size() == 1) {
      kinds[static_cast<unsigned char>(spelling[0])] = kind;
    }
  }
  return kinds;
}

inline constexpr std::array<token::Kind, 256> kOneByteKinds =
    makeOneByteKinds();

static_assert(kOneByteKinds['('] == token::Kind::kLeftParen &&
                  kOneByteKinds['='] == token::Kind::kAssign &&
                  kOneByteKinds['?'] == token::Kind::kIllegal &&
                  kOneByteKinds['a'] == token::Kind::kIllegal,
              "a byte's kind is the kind its one-byte spelling names");

// The index of the first byte at or after `from` for which `belongs` is
// false. The 0 that std::string keeps after the last byte belongs to no
// run, so the scan needs no bounds test and stops at the text's length at
// the latest.
template <typename Predicate>
std::size_t runEnd(const std::string& text, std::size_t from,
                   Predicate belongs) {
  const char* bytes = text.c_str();
  while (belongs(static_cast<unsigned char>(bytes[from]))) {
    ++from;
  }
  return from;
}

// The lengths of the shortest and the longest reserved word.
constexpr std::size_t keywordLength(bool longest) {
  std::size_t length = token::kKeywordList[0].text.size();
  for (const token::Keyword& keyword : token::kKeywordList) {
    const std::size_t size = keyword.text.size();
    length = (longest ? size > length : size < length) ? size : length;
  }
  return length;
}

inline constexpr std::size_t kShortestKeyword = keywordLength(false);
inline constexpr std::size_t kLongestKeyword = keywordLength(true);

// The kind of a word: its reserved word's, as Keywords finds it, or IDENT.
// A word shorter or longer than every reserved word is IDENT without a
// search, as most names are: over programs that saves a few hundredths of
// the time, and elsewhere it costs nothing that shows (docs/performance.md).
// Keywords holds the words in kKeywordList's order, so an entry's place in
// it is the word's place in the list.
constexpr token::Kind kindOfWord(std::string_view word) {
  if (word.size() < kShortestKeyword || word.size() > kLongestKeyword) {
    return token::Kind::kIdent;
  }
  const token::KeywordTable::const_iterator entry = token::Keywords.find(word);
  if (entry == token::Keywords.end()) {
    return token::Kind::kIdent;
  }
  return token::kKeywordList[static_cast<std::size_t>(entry -
                                                      token::Keywords.begin())]
      .kind;
}

// The one-character string of `byte` taken as a code point and written in
// UTF-8: one byte below 128, two bytes (U+0080 to U+00FF) from 128 up.
inline std::string characterOf(unsigned char byte) {
  if (byte < 0x80) {
    const char ascii = static_cast<char>(byte);
    return {&ascii, 1};
  }
  const std::array<char, 2> utf8 = {static_cast<char>(0xC0 | (byte >> 6)),
                                    static_cast<char>(0x80 | (byte & 0x3F))};
  return {utf8.data(), utf8.size()};
}

}  // namespace detail

inline Lexer::Lexer(std::string text) : input_(std::move(text)) {}

inline Lexer::Lexer(std::string_view text) : input_(text) {}

inline Lexer::Lexer(const char* text) : input_(text) {}

inline Lexer::Lexer(Lexer&& other) noexcept
    : input_(std::move(other.input_)),
      cursor_(other.cursor_),
      tokenOffset_(other.tokenOffset_) {
  other.becomeEmpty();
}

inline Lexer& Lexer::operator=(Lexer&& other) noexcept {
  if (this != &other) {
    input_ = std::move(other.input_);
    cursor_ = other.cursor_;
    tokenOffset_ = other.tokenOffset_;
    other.becomeEmpty();
  }
  return *this;
}

// A moved-from std::string promises nothing of its contents, and the old
// cursor may lie past whatever is left, so the whole state is reset.
inline void Lexer::becomeEmpty() {
  input_.clear();
  cursor_ = 0;
  tokenOffset_ = 0;
}

inline std::string Lexer::TakeInput() {
  std::string text = std::move(input_);
  becomeEmpty();
  return text;
}

inline Lexer New(std::string text) { return Lexer(std::move(text)); }

// Past the end, pos() stays on the last byte (0 for the empty text).
inline std::int64_t Lexer::pos() const {
  const std::size_t last = input_.empty() ? 0 : input_.size() - 1;
  return static_cast<std::int64_t>(cursor_ < input_.size() ? cursor_ : last);
}

// At the end the cursor is at the text's length, where std::string keeps
// its 0.
inline unsigned char Lexer::ch() const {
  return static_cast<unsigned char>(input_[cursor_]);
}

// Steps to the next byte; at the end, stays there.
inline void Lexer::nextChar() {
  if (cursor_ < input_.size()) {
    ++cursor_;
  }
}

// The byte after the current one: the 0 after the text when the current
// one is the last. REQUIRES: the lexer is on a byte of its text.
inline unsigned char Lexer::peekChar() const {
  return static_cast<unsigned char>(input_[cursor_ + 1]);
}

inline void Lexer::skipWhitespace() {
  cursor_ = detail::runEnd(input_, cursor_, detail::isWhitespace);
}

// The current byte alone, and the lexer past it. The byte is one of the
// text's, never the 0 after it, so the step needs no test of the end.
inline Lexeme Lexer::oneByte(token::Kind kind) {
  const std::size_t start = cursor_;
  cursor_ = start + 1;
  return {.kind = kind, .end = false, .offset = start, .size = 1};
}

// == or !=: the current byte and the =, both of the text, and the lexer
// past them.
inline Lexeme Lexer::twoBytes(token::Kind kind) {
  const std::size_t start = cursor_;
  cursor_ = start + 2;
  return {.kind = kind, .end = false, .offset = start, .size = 2};
}

// A run of letters: a reserved word or IDENT. The lexer rests on the byte
// after it.
inline Lexeme Lexer::readIdentifier() {
  const std::size_t start = cursor_;
  cursor_ = detail::runEnd(input_, cursor_ + 1, detail::isLetter);
  const std::size_t size = cursor_ - start;
  const token::Kind kind =
      detail::kindOfWord(std::string_view(input_.data() + start, size));
  return {.kind = kind, .end = false, .offset = start, .size = size};
}

// A run of digits. The lexer rests on the byte after it.
inline Lexeme Lexer::readInt() {
  const std::size_t start = cursor_;
  cursor_ = detail::runEnd(input_, cursor_ + 1, detail::isDigit);
  return {.kind = token::Kind::kInt,
          .end = false,
          .offset = start,
          .size = cursor_ - start};
}

// The 0 byte: the end of the text, which covers no byte, or a 0 inside it,
// which covers that byte and is stepped over.
inline Lexeme Lexer::readEndOfFile() {
  const std::size_t start = cursor_;
  const bool end = start == input_.size();
  nextChar();
  return {.kind = token::Kind::kEndOfFile,
          .end = end,
          .offset = start,
          .size = end ? 0U : 1U};
}

// The rules in the order of one table lookup and a few tests: an
// operator or a delimiter first, by the kind its byte spells, = and ! being
// the two-byte ones before an =; then words, numbers, the 0 byte, and any
// other byte. The one-byte tokens are read from the table, not named in a
// switch, which compiles to an indirect jump that text dense in operators
// mispredicts at almost every token (docs/performance.md).
inline Lexeme Lexer::NextLexeme() {
  using token::Kind;
  skipWhitespace();
  tokenOffset_ = cursor_;
  const unsigned char c = ch();
  if (const Kind kind = detail::kOneByteKinds[c]; kind != Kind::kIllegal) {
    if (kind == Kind::kAssign && peekChar() == '=') {
      return twoBytes(Kind::kEqual);
    }
    if (kind == Kind::kBang && peekChar() == '=') {
      return twoBytes(Kind::kNotEqual);
    }
    return oneByte(kind);
  }
  if (detail::isLetter(c)) {
    return readIdentifier();
  }
  if (detail::isDigit(c)) {
    return readInt();
  }
  if (c == 0) {
    return readEndOfFile();
  }
  return oneByte(Kind::kIllegal);  // a byte that begins no token
}

inline std::string_view Lexer::TextOf(const Lexeme& lexeme) const {
  return {input_.data() + lexeme.offset, lexeme.size};
}

// A token of one byte is made apart, its literal as one character, of a
// size the caller's compiler sees, so that it builds only what the caller
// reads of it.
inline token::Token Lexer::TokenOf(const Lexeme& lexeme) const {
  const char* const bytes = input_.data() + lexeme.offset;
  if (lexeme.size == 1) {
    if (lexeme.kind == token::Kind::kEndOfFile) {
      return {token::kEndOfFile, {}};  // a 0 byte inside the text
    }
    if (lexeme.kind == token::Kind::kIllegal) {
      return {token::kIllegal,
              detail::characterOf(static_cast<unsigned char>(*bytes))};
    }
    return {token::TypeOf(lexeme.kind), std::string(1, *bytes)};
  }
  if (lexeme.kind == token::Kind::kEndOfFile) {
    return {token::kEndOfFile, {}};  // the end of the text
  }
  return {token::TypeOf(lexeme.kind), std::string(bytes, lexeme.size)};
}

inline token::Token Lexer::NextToken() { return TokenOf(NextLexeme()); }

}  // namespace vor::lexer
