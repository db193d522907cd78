// The lexer's definitions, inline because NextToken is on every caller's
// hot path: with its whole body in view, the caller's compiler builds each
// token directly in the caller's storage and sees the token's whole life,
// so making and dropping a token costs little more than the token itself.
// Include lexer/lexer.hpp, not this file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "token/token.hpp"

namespace lexer {
namespace detail {

// Every decision the lexer makes about a byte is one lookup in this table.
enum class ByteClass : std::uint8_t {
  kOther,     // begins no token: ILLEGAL
  kEnd,       // the 0 byte, which is also the end marker
  kSpace,     // blank, tab, LF and CR only; VT and FF are not white space
  kLetter,    // A-Z, a-z and the underscore
  kDigit,     // 0-9
  kEquals,    // = or ==
  kBang,      // ! or !=
  kOperator,  // a one-byte operator or delimiter
};

// The operators and delimiters that are always one byte long. Each is its
// own type string.
inline constexpr std::array<token::TokenType, 12> kOneByteOperators = {
    token::kPlus,       token::kMinus,     token::kAsterisk,
    token::kSlash,      token::kLess,      token::kGreater,
    token::kComma,      token::kSemicolon, token::kLeftParen,
    token::kRightParen, token::kLeftBrace, token::kRightBrace};

constexpr std::array<ByteClass, 256> makeByteClasses() {
  std::array<ByteClass, 256> classes{};
  classes[0] = ByteClass::kEnd;
  for (const unsigned char c : std::string_view(" \t\n\r")) {
    classes[c] = ByteClass::kSpace;
  }
  for (unsigned c = 'a'; c <= 'z'; ++c) {
    classes[c] = ByteClass::kLetter;
    classes[c - 'a' + 'A'] = ByteClass::kLetter;
  }
  classes['_'] = ByteClass::kLetter;
  for (unsigned c = '0'; c <= '9'; ++c) {
    classes[c] = ByteClass::kDigit;
  }
  classes['='] = ByteClass::kEquals;
  classes['!'] = ByteClass::kBang;
  for (const token::TokenType type : kOneByteOperators) {
    classes[static_cast<unsigned char>(type[0])] = ByteClass::kOperator;
  }
  return classes;
}

inline constexpr std::array<ByteClass, 256> kByteClasses = makeByteClasses();

// The type of the token that a byte makes on its own: a one-byte operator
// is its own type string (viewing the named constant, so the token copies
// no text), and a byte that begins no token is ILLEGAL. Letters, digits,
// blanks and the 0 byte never take this path.
constexpr std::array<token::TokenType, 256> makeSingleByteTypes() {
  std::array<token::TokenType, 256> types{};
  types.fill(token::kIllegal);
  types['='] = token::kAssign;
  types['!'] = token::kBang;
  for (const token::TokenType type : kOneByteOperators) {
    types[static_cast<unsigned char>(type[0])] = type;
  }
  return types;
}

inline constexpr std::array<token::TokenType, 256> kSingleByteTypes =
    makeSingleByteTypes();

constexpr ByteClass classOf(unsigned char c) { return kByteClasses[c]; }

constexpr bool isLetter(unsigned char c) {
  return classOf(c) == ByteClass::kLetter;
}

constexpr bool isDigit(unsigned char c) {
  return classOf(c) == ByteClass::kDigit;
}

// True when `position` is on the last byte of `text` or beyond it. Signed, so
// that an empty text is at its end from the start.
inline bool endOfFile(const std::string& text, std::int64_t position) {
  return position + 1 >= static_cast<std::int64_t>(text.size());
}

// A token whose literal is `byte` taken as a code point and written in UTF-8:
// one byte below 128, two bytes (U+0080 to U+00FF) from 128 up.
inline token::Token createToken(token::TokenType type, unsigned char byte) {
  if (byte < 0x80) {
    return {type, std::string(1, static_cast<char>(byte))};
  }
  const std::array<char, 2> utf8 = {static_cast<char>(0xC0 | (byte >> 6)),
                                    static_cast<char>(0x80 | (byte & 0x3F))};
  return {type, std::string(utf8.data(), utf8.size())};
}

// For each first byte, the lengths (as bits) of the keywords that start
// with it. Almost every identifier fails this one test, so the exact
// comparison below runs only for words that could be keywords.
constexpr std::array<std::uint8_t, 256> makeKeywordLengths() {
  std::array<std::uint8_t, 256> lengths{};
  for (const token::Keyword& keyword : token::kKeywordList) {
    lengths[static_cast<unsigned char>(keyword.text[0])] |=
        static_cast<std::uint8_t>(1U << keyword.text.size());
  }
  return lengths;
}

inline constexpr std::array<std::uint8_t, 256> kKeywordLengths =
    makeKeywordLengths();

// True when the two texts hold the same bytes. A plain loop: for the few
// bytes of a keyword it is cheaper than a call to memcmp.
constexpr bool sameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) {
      return false;
    }
  }
  return true;
}

// The kind of a word: a keyword's kind, else IDENT. Gives the same answer as
// looking the word up in token::Keywords, without hashing it.
inline token::TokenType wordType(std::string_view word) {
  const auto first = static_cast<unsigned char>(word[0]);
  if (word.size() >= 8 || ((kKeywordLengths[first] >> word.size()) & 1U) == 0) {
    return token::kIdent;
  }
  // Unrolled, each test is against a known keyword: its length and first
  // byte are constants, and most candidates fail on them at once.
#pragma GCC unroll 8
  for (const token::Keyword& keyword : token::kKeywordList) {
    if (word[0] == keyword.text[0] && sameBytes(word, keyword.text)) {
      return keyword.type;
    }
  }
  return token::kIdent;
}

}  // namespace detail

inline void Lexer::nextChar() {
  if (detail::endOfFile(input, pos)) {
    ch = 0;
    return;
  }
  ch = static_cast<unsigned char>(input[static_cast<std::size_t>(nextPos)]);
  pos = nextPos;
  ++nextPos;
}

inline unsigned char Lexer::peekChar() const {
  if (nextPos < static_cast<std::int64_t>(input.size())) {
    return static_cast<unsigned char>(input[static_cast<std::size_t>(nextPos)]);
  }
  return 0;
}

// Scans with a local index and moves the record once, which is what the
// repeated nextChar calls would leave. Only a blank can start the scan, and
// a blank is never the 0 byte that std::string keeps after its last byte,
// so the scan needs no bounds test.
inline void Lexer::skipWhitespace() {
  if (detail::classOf(ch) != detail::ByteClass::kSpace) {
    return;
  }
  const char* text = input.c_str();
  std::int64_t end = pos + 1;
  while (detail::classOf(static_cast<unsigned char>(text[end])) ==
         detail::ByteClass::kSpace) {
    ++end;
  }
  advanceTo(end);
}

// Leaves the lexer exactly as repeated nextChar calls from `pos` would: on
// the byte at `index`, or, when `index` is the text's length, at the end.
inline void Lexer::advanceTo(std::int64_t index) {
  if (index < static_cast<std::int64_t>(input.size())) {
    pos = index;
    nextPos = index + 1;
    ch = static_cast<unsigned char>(input[static_cast<std::size_t>(index)]);
  } else {
    pos = index - 1;
    nextPos = index;
    ch = 0;
  }
}

// Words and numbers are sliced from the text in one piece. The scan needs no
// bounds test: std::string keeps a 0 byte after its last one, and 0 is
// neither a letter nor a digit.
inline token::Token Lexer::readIdentifier() {
  const char* text = input.c_str();
  std::int64_t end = pos;
  while (detail::isLetter(static_cast<unsigned char>(text[end]))) {
    ++end;
  }
  const std::string_view word(text + pos, static_cast<std::size_t>(end - pos));
  token::Token tok{detail::wordType(word), std::string(word)};
  advanceTo(end);
  return tok;
}

inline token::Token Lexer::readInt() {
  const char* text = input.c_str();
  std::int64_t end = pos;
  while (detail::isDigit(static_cast<unsigned char>(text[end]))) {
    ++end;
  }
  token::Token tok{
      token::kInt,
      std::string(text + pos, static_cast<std::size_t>(end - pos))};
  advanceTo(end);
  return tok;
}

// Words and numbers return at once, resting on the byte after them; every
// other token steps past its last byte before it is returned. Each token is
// built in the return statement, so it is constructed once, in the
// caller's storage.
[[gnu::always_inline]] inline token::Token Lexer::NextToken() {
  skipWhitespace();
  const unsigned char first = ch;
  switch (detail::classOf(first)) {
    case detail::ByteClass::kLetter:
      return readIdentifier();
    case detail::ByteClass::kDigit:
      return readInt();
    case detail::ByteClass::kEnd:
      nextChar();
      return {token::kEndOfFile, {}};
    case detail::ByteClass::kEquals:
      if (peekChar() == '=') {
        nextChar();
        nextChar();
        return {token::kEqual, "=="};
      }
      break;
    case detail::ByteClass::kBang:
      if (peekChar() == '=') {
        nextChar();
        nextChar();
        return {token::kNotEqual, "!="};
      }
      break;
    case detail::ByteClass::kOperator:
    case detail::ByteClass::kSpace:  // skipWhitespace leaves no blank behind
    case detail::ByteClass::kOther:
      break;
  }
  nextChar();
  return detail::createToken(detail::kSingleByteTypes[first], first);
}

}  // namespace lexer
