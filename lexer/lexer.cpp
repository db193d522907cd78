#include "lexer/lexer.hpp"

#include <array>
#include <string_view>

namespace lexer {
namespace {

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

constexpr std::string_view kOperatorBytes = "+-*/<>,;(){}";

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
  for (const unsigned char c : kOperatorBytes) {
    classes[c] = ByteClass::kOperator;
  }
  return classes;
}

constexpr std::array<ByteClass, 256> kByteClasses = makeByteClasses();

// For a one-byte operator, its type string is the byte itself; this maps the
// byte to the named constant so the token views static text.
constexpr std::array<token::TokenType, 256> makeOperatorTypes() {
  std::array<token::TokenType, 256> types{};
  for (const token::TokenType type :
       {token::kPlus, token::kMinus, token::kAsterisk, token::kSlash,
        token::kLess, token::kGreater, token::kComma, token::kSemicolon,
        token::kLeftParen, token::kRightParen, token::kLeftBrace,
        token::kRightBrace}) {
    types[static_cast<unsigned char>(type[0])] = type;
  }
  return types;
}

constexpr std::array<token::TokenType, 256> kOperatorTypes =
    makeOperatorTypes();

constexpr ByteClass classOf(unsigned char c) { return kByteClasses[c]; }

constexpr bool isLetter(unsigned char c) {
  return classOf(c) == ByteClass::kLetter;
}

constexpr bool isDigit(unsigned char c) {
  return classOf(c) == ByteClass::kDigit;
}

// True when `position` is on the last byte of `text` or beyond it. Signed, so
// that an empty text is at its end from the start.
bool endOfFile(const std::string& text, std::int64_t position) {
  return position + 1 >= static_cast<std::int64_t>(text.size());
}

// A token whose literal is `byte` taken as a code point and written in UTF-8:
// one byte below 128, two bytes (U+0080 to U+00FF) from 128 up.
token::Token createToken(token::TokenType type, unsigned char byte) {
  if (byte < 0x80) {
    return {type, std::string(1, static_cast<char>(byte))};
  }
  const std::array<char, 2> utf8 = {static_cast<char>(0xC0 | (byte >> 6)),
                                    static_cast<char>(0x80 | (byte & 0x3F))};
  return {type, std::string(utf8.data(), utf8.size())};
}

// The kind of a word: a keyword's kind, else IDENT. Gives the same answer as
// token::LookupKeyword; a length and first-byte test settles almost every
// word without touching the map.
token::TokenType wordType(std::string_view word) {
  const auto is = [word](char first, std::string_view keyword) {
    return word[0] == first && word == keyword;
  };
  switch (word.size()) {
    case 2:
      if (is('f', "fn")) {
        return token::kFunction;
      }
      if (is('i', "if")) {
        return token::kIf;
      }
      break;
    case 3:
      if (is('l', "let")) {
        return token::kLet;
      }
      break;
    case 4:
      if (is('e', "else")) {
        return token::kElse;
      }
      if (is('t', "true")) {
        return token::kTrue;
      }
      break;
    case 5:
      if (is('f', "false")) {
        return token::kFalse;
      }
      break;
    case 6:
      if (is('r', "return")) {
        return token::kReturn;
      }
      break;
    default:
      break;
  }
  return token::kIdent;
}

}  // namespace

Lexer New(std::string text) {
  Lexer lexer{.input = std::move(text)};
  lexer.ch =
      lexer.input.empty() ? 0 : static_cast<unsigned char>(lexer.input[0]);
  return lexer;
}

void Lexer::nextChar() {
  if (endOfFile(input, pos)) {
    ch = 0;
    return;
  }
  ch = static_cast<unsigned char>(input[static_cast<std::size_t>(nextPos)]);
  pos = nextPos;
  ++nextPos;
}

unsigned char Lexer::peekChar() const {
  if (nextPos < static_cast<std::int64_t>(input.size())) {
    return static_cast<unsigned char>(input[static_cast<std::size_t>(nextPos)]);
  }
  return 0;
}

void Lexer::skipWhitespace() {
  while (classOf(ch) == ByteClass::kSpace) {
    nextChar();
  }
}

// Leaves the lexer exactly as repeated nextChar calls from `pos` would: on
// the byte at `index`, or, when `index` is the text's length, at the end.
void Lexer::advanceTo(std::int64_t index) {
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
token::Token Lexer::readIdentifier() {
  const char* text = input.c_str();
  std::int64_t end = pos;
  while (isLetter(static_cast<unsigned char>(text[end]))) {
    ++end;
  }
  const std::string_view word(text + pos, static_cast<std::size_t>(end - pos));
  token::Token tok{wordType(word), std::string(word)};
  advanceTo(end);
  return tok;
}

token::Token Lexer::readInt() {
  const char* text = input.c_str();
  std::int64_t end = pos;
  while (isDigit(static_cast<unsigned char>(text[end]))) {
    ++end;
  }
  token::Token tok{
      token::kInt,
      std::string(text + pos, static_cast<std::size_t>(end - pos))};
  advanceTo(end);
  return tok;
}

token::Token Lexer::NextToken() {
  skipWhitespace();
  token::Token tok;
  switch (classOf(ch)) {
    case ByteClass::kLetter:
      return readIdentifier();
    case ByteClass::kDigit:
      return readInt();
    case ByteClass::kEnd:
      tok.Type = token::kEndOfFile;
      break;
    case ByteClass::kEquals:
      if (peekChar() == '=') {
        nextChar();
        tok = {token::kEqual, "=="};
      } else {
        tok = createToken(token::kAssign, ch);
      }
      break;
    case ByteClass::kBang:
      if (peekChar() == '=') {
        nextChar();
        tok = {token::kNotEqual, "!="};
      } else {
        tok = createToken(token::kBang, ch);
      }
      break;
    case ByteClass::kOperator:
      tok = createToken(kOperatorTypes[ch], ch);
      break;
    case ByteClass::kSpace:  // skipWhitespace leaves no blank behind
    case ByteClass::kOther:
      tok = createToken(token::kIllegal, ch);
      break;
  }
  nextChar();
  return tok;
}

}  // namespace lexer
