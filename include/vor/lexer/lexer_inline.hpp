// The lexer's definitions. The library is header-only, and NextToken is on
// every caller's hot path: with its whole body in view, the caller's
// compiler sees each token's whole life, from the bytes it is cut from to
// the caller's last use of it, and makes and drops it for little more than
// the cost of its literal. Include vor/lexer/lexer.hpp, not this file.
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

// What a byte can be, besides an operator: the lexer's one table.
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

// The index of the first byte at or after `from` for which `belongs` is
// false. The 0 that std::string keeps after the last byte belongs to no
// run, so the scan needs no bounds test and stops at the text's length.
// Stepping with nextChar would test the end at every byte of every run;
// what leaving that test out buys is measured in docs/performance.md.
template <typename Predicate>
std::size_t runEnd(const std::string& text, std::size_t from,
                   Predicate belongs) {
  const char* bytes = text.c_str();
  while (belongs(static_cast<unsigned char>(bytes[from]))) {
    ++from;
  }
  return from;
}

// The bytes of `text` from `begin` up to `end`, as a new string.
inline std::string sliceOf(const std::string& text, std::size_t begin,
                           std::size_t end) {
  return {text.data() + begin, end - begin};
}

// Where a token lies in the text, and its kind.
struct Span {
  token::Kind kind;
  std::size_t begin;
  std::size_t end;
};

// The Kind of each reserved word of token::kKeywordList, in its order, so
// that a word's kind is found without comparing type strings.
constexpr std::array<token::Kind, token::kKeywordList.size()>
makeKeywordKinds() {
  std::array<token::Kind, token::kKeywordList.size()> kinds{};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    kinds[i] = token::KindOf(token::kKeywordList[i].type).value();
  }
  return kinds;
}

inline constexpr std::array<token::Kind, token::kKeywordList.size()>
    kKeywordKinds = makeKeywordKinds();

// The kind of a word: its reserved word's, or IDENT. Keywords holds the
// words in kKeywordList's order, so an entry's place in it is its place in
// kKeywordKinds.
constexpr token::Kind kindOfWord(std::string_view word) {
  const token::KeywordTable::const_iterator entry = token::Keywords.find(word);
  if (entry == token::Keywords.end()) {
    return token::Kind::kIdent;
  }
  return kKeywordKinds[static_cast<std::size_t>(entry -
                                                token::Keywords.begin())];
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
      tokenOffset_(other.tokenOffset_),
      atEnd_(other.atEnd_) {
  other.becomeEmpty();
}

inline Lexer& Lexer::operator=(Lexer&& other) noexcept {
  if (this != &other) {
    input_ = std::move(other.input_);
    cursor_ = other.cursor_;
    tokenOffset_ = other.tokenOffset_;
    atEnd_ = other.atEnd_;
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
  atEnd_ = false;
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

// The byte after the current one, or 0 when there is none.
inline unsigned char Lexer::peekChar() const {
  return cursor_ < input_.size()
             ? static_cast<unsigned char>(input_[cursor_ + 1])
             : 0;
}

inline void Lexer::skipWhitespace() {
  cursor_ = detail::runEnd(input_, cursor_, detail::isWhitespace);
}

// A run of letters: a reserved word or IDENT. The lexer rests on the byte
// after it.
inline detail::Span Lexer::readIdentifier() {
  const std::size_t start = cursor_;
  cursor_ = detail::runEnd(input_, cursor_ + 1, detail::isLetter);
  const std::string_view word(input_.data() + start, cursor_ - start);
  return {detail::kindOfWord(word), start, cursor_};
}

// A run of digits. The lexer rests on the byte after it.
inline detail::Span Lexer::readInt() {
  const std::size_t start = cursor_;
  cursor_ = detail::runEnd(input_, cursor_ + 1, detail::isDigit);
  return {token::Kind::kInt, start, cursor_};
}

// == or !=: the current byte and the next, and the lexer past them.
inline detail::Span Lexer::readTwoBytes(token::Kind kind) {
  const std::size_t start = cursor_;
  nextChar();
  nextChar();
  return {kind, start, start + 2};
}

// The 0 byte: the end of the text, or a 0 inside it, which is stepped over
// so that a further call goes on after it. Its literal is empty.
inline detail::Span Lexer::readEndOfFile() {
  const std::size_t start = cursor_;
  atEnd_ = start == input_.size();
  nextChar();
  return {token::Kind::kEndOfFile, start, start};
}

// Words, numbers, == and != and the 0 byte are read by their own
// functions; every other token is the current byte alone, and the lexer
// steps past it.
inline detail::Span Lexer::scanToken() {
  using token::Kind;
  skipWhitespace();
  tokenOffset_ = cursor_;
  const unsigned char c = ch();
  Kind kind = Kind::kIllegal;
  switch (c) {
    case 0:
      return readEndOfFile();
    case '=':
      if (peekChar() == '=') {
        return readTwoBytes(Kind::kEqual);
      }
      kind = Kind::kAssign;
      break;
    case '!':
      if (peekChar() == '=') {
        return readTwoBytes(Kind::kNotEqual);
      }
      kind = Kind::kBang;
      break;
    case '+':
      kind = Kind::kPlus;
      break;
    case '-':
      kind = Kind::kMinus;
      break;
    case '*':
      kind = Kind::kAsterisk;
      break;
    case '/':
      kind = Kind::kSlash;
      break;
    case '<':
      kind = Kind::kLess;
      break;
    case '>':
      kind = Kind::kGreater;
      break;
    case ',':
      kind = Kind::kComma;
      break;
    case ';':
      kind = Kind::kSemicolon;
      break;
    case '(':
      kind = Kind::kLeftParen;
      break;
    case ')':
      kind = Kind::kRightParen;
      break;
    case '{':
      kind = Kind::kLeftBrace;
      break;
    case '}':
      kind = Kind::kRightBrace;
      break;
    default:
      if (detail::isLetter(c)) {
        return readIdentifier();
      }
      if (detail::isDigit(c)) {
        return readInt();
      }
      break;  // a byte that begins no token: ILLEGAL
  }
  nextChar();
  return {kind, tokenOffset_, tokenOffset_ + 1};
}

// The token's bytes of the text; for an ILLEGAL byte, that byte as a code
// point in UTF-8 (two bytes from 128 up).
inline std::string Lexer::literalOf(const detail::Span& span) const {
  if (span.kind == token::Kind::kIllegal) {
    return detail::characterOf(static_cast<unsigned char>(input_[span.begin]));
  }
  return detail::sliceOf(input_, span.begin, span.end);
}

// The scan finds the token's kind and bytes, and the literal is made once,
// in the value returned, so neither call moves a string.
inline token::Token Lexer::NextToken() {
  const detail::Span span = scanToken();
  return {token::TypeOf(span.kind), literalOf(span)};
}

inline Lexeme Lexer::NextLexeme() {
  const detail::Span span = scanToken();
  return {{token::TypeOf(span.kind), literalOf(span)}, span.kind, span.begin};
}

}  // namespace vor::lexer
