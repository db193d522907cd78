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

// The operators and delimiters that are one byte and never begin a longer
// token.
inline constexpr std::array<token::TokenType, 12> kOneByteOperators = {
    token::kPlus,       token::kMinus,     token::kAsterisk,
    token::kSlash,      token::kLess,      token::kGreater,
    token::kComma,      token::kSemicolon, token::kLeftParen,
    token::kRightParen, token::kLeftBrace, token::kRightBrace};

// The class of a byte, which is one lookup in kByteClasses. A byte that
// makes a token on its own (a one-byte operator, or one that begins no
// token) has a class below kEnd, and kSingleByteTypes gives that token's
// type; the classes from kEnd up begin a longer token, or none.
enum class ByteClass : std::uint8_t {
  kOther,   // begins no token: ILLEGAL
  kEquals,  // =, or == with the byte after it
  kBang,    // !, or != with the byte after it
  // kFirstOperator + i: kOneByteOperators[i], each with a class of its own.
  kFirstOperator,
  kEnd = kFirstOperator + kOneByteOperators.size(),  // the 0 byte: EOF
  kWhitespace,  // blank, tab, LF and CR only (not VT or FF)
  kLetter,      // A-Z, a-z and the underscore
  kDigit,       // 0-9
};

constexpr std::size_t indexOf(ByteClass byteClass) {
  return static_cast<std::size_t>(byteClass);
}

using SingleByteTypes = std::array<token::TokenType, indexOf(ByteClass::kEnd)>;

constexpr SingleByteTypes makeSingleByteTypes() {
  SingleByteTypes types{};
  types[indexOf(ByteClass::kOther)] = token::kIllegal;
  types[indexOf(ByteClass::kEquals)] = token::kAssign;
  types[indexOf(ByteClass::kBang)] = token::kBang;
  for (std::size_t i = 0; i < kOneByteOperators.size(); ++i) {
    types[indexOf(ByteClass::kFirstOperator) + i] = kOneByteOperators[i];
  }
  return types;
}

// The type of the token that a byte of each class below kEnd makes on its
// own. Every type here but ILLEGAL is one byte long, and that byte is the
// one it stands for.
inline constexpr SingleByteTypes kSingleByteTypes = makeSingleByteTypes();

constexpr std::array<ByteClass, 256> makeByteClasses() {
  std::array<ByteClass, 256> classes{};
  classes[0] = ByteClass::kEnd;
  for (const char c : std::string_view(" \t\n\r")) {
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
  for (std::size_t i = 1; i < kSingleByteTypes.size(); ++i) {
    classes[static_cast<unsigned char>(kSingleByteTypes[i][0])] =
        static_cast<ByteClass>(i);
  }
  return classes;
}

inline constexpr std::array<ByteClass, 256> kByteClasses = makeByteClasses();

static_assert(kByteClasses['='] == ByteClass::kEquals &&
                  kByteClasses['!'] == ByteClass::kBang &&
                  kByteClasses['+'] == ByteClass::kFirstOperator,
              "the byte classes follow the order of kSingleByteTypes");

constexpr ByteClass classOf(unsigned char c) { return kByteClasses[c]; }

// The classes NextToken dispatches on, once white space is skipped: those of
// kByteClasses, but that white space, which can no longer begin a token,
// has none of its own.
constexpr std::array<ByteClass, 256> makeTokenStartClasses() {
  std::array<ByteClass, 256> classes = kByteClasses;
  for (ByteClass& byteClass : classes) {
    if (byteClass == ByteClass::kWhitespace) {
      byteClass = ByteClass::kOther;
    }
  }
  return classes;
}

inline constexpr std::array<ByteClass, 256> kTokenStartClasses =
    makeTokenStartClasses();

// NextToken has a case of its own for kEnd, kLetter and kDigit, and reads
// kSingleByteTypes for every other class it is given: so each class in
// kTokenStartClasses must be one of those three or have an entry there.
constexpr bool everyTokenStartHasAPath() {
  bool every = true;
  for (const ByteClass byteClass : kTokenStartClasses) {
    const bool ownCase = byteClass == ByteClass::kEnd ||
                         byteClass == ByteClass::kLetter ||
                         byteClass == ByteClass::kDigit;
    every = every && (ownCase || indexOf(byteClass) < kSingleByteTypes.size());
  }
  return every;
}
static_assert(everyTokenStartHasAPath(),
              "a byte class that NextToken would read past kSingleByteTypes "
              "for");

constexpr bool isLetter(unsigned char c) {
  return classOf(c) == ByteClass::kLetter;
}

constexpr bool isDigit(unsigned char c) {
  return classOf(c) == ByteClass::kDigit;
}

constexpr bool isWhitespace(unsigned char c) {
  return classOf(c) == ByteClass::kWhitespace;
}

// The index of the first byte at or after `from` for which `belongs` (one
// of isLetter, isDigit, isWhitespace) is false. The 0 byte that std::string
// keeps after the last byte belongs to no run, so the scan needs no bounds
// test and the answer is at most the text's length.
template <typename Predicate>
std::int64_t runEnd(const std::string& text, std::int64_t from,
                    Predicate belongs) {
  const char* bytes = text.c_str();
  while (belongs(static_cast<unsigned char>(bytes[from]))) {
    ++from;
  }
  return from;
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

// The bytes of `text` from `begin` up to `end`, as a new string. A literal
// of up to 15 bytes lives inside the string itself; when 15 bytes can be
// read from `begin` (counting the 0 after the text), copying exactly 15 and
// cutting back is two fixed moves, where a copy of varying length is a call
// to memcpy. (docs/performance.md gives what it buys.)
inline std::string literalOf(const std::string& text, std::int64_t begin,
                             std::int64_t end) {
  constexpr std::size_t kInline = 15;
  const auto length = static_cast<std::size_t>(end - begin);
  const char* from = text.data() + begin;
  const bool fixedCopy =
      length <= kInline &&
      static_cast<std::size_t>(begin) + kInline <= text.size() + 1;
  std::string literal =
      fixedCopy ? std::string(from, kInline) : std::string(from, length);
  literal.resize(length);
  return literal;
}

}  // namespace detail

inline Lexer::Lexer(std::string text)
    : input_(std::move(text)),
      ch_(input_.empty() ? 0 : static_cast<unsigned char>(input_[0])),
      pastTheEnd_(input_.empty()) {}

inline Lexer::Lexer(Lexer&& other) noexcept
    : input_(std::move(other.input_)),
      pos_(other.pos_),
      nextPos_(other.nextPos_),
      tokenOffset_(other.tokenOffset_),
      ch_(other.ch_),
      pastTheEnd_(other.pastTheEnd_) {
  other.becomeEmpty();
}

inline Lexer& Lexer::operator=(Lexer&& other) noexcept {
  if (this != &other) {
    input_ = std::move(other.input_);
    pos_ = other.pos_;
    nextPos_ = other.nextPos_;
    tokenOffset_ = other.tokenOffset_;
    ch_ = other.ch_;
    pastTheEnd_ = other.pastTheEnd_;
    other.becomeEmpty();
  }
  return *this;
}

// A moved-from std::string promises nothing of its contents, and the old
// position may lie past whatever is left, so the whole state is reset.
inline void Lexer::becomeEmpty() {
  input_.clear();
  pos_ = 0;
  nextPos_ = 1;
  tokenOffset_ = 0;
  ch_ = 0;
  pastTheEnd_ = true;
}

inline std::string Lexer::TakeInput() {
  std::string text = std::move(input_);
  becomeEmpty();
  return text;
}

inline Lexer New(std::string text) { return Lexer(std::move(text)); }

inline void Lexer::nextChar() {
  if (detail::endOfFile(input_, pos_)) {
    ch_ = 0;
    pastTheEnd_ = true;
    return;
  }
  ch_ = static_cast<unsigned char>(input_[static_cast<std::size_t>(nextPos_)]);
  pos_ = nextPos_;
  nextPos_ += 1;
}

inline unsigned char Lexer::peekChar() const {
  if (nextPos_ < static_cast<std::int64_t>(input_.size())) {
    return static_cast<unsigned char>(
        input_[static_cast<std::size_t>(nextPos_)]);
  }
  return 0;
}

// Scans with a local index and moves the record once, which is what the
// repeated nextChar calls would leave. Only white space can start the scan,
// and it is never the 0 byte that std::string keeps after its last byte,
// so the scan needs no bounds test.
inline void Lexer::skipWhitespace() {
  if (!detail::isWhitespace(ch_)) {
    return;
  }
  advanceTo(detail::runEnd(input_, pos_ + 1, detail::isWhitespace));
}

// Leaves the lexer exactly as repeated nextChar calls from pos_ would: on
// the byte at `index`, or, when `index` is the text's length, at the end.
inline void Lexer::advanceTo(std::int64_t index) {
  if (index < static_cast<std::int64_t>(input_.size())) {
    pos_ = index;
    nextPos_ = index + 1;
    ch_ = static_cast<unsigned char>(input_[static_cast<std::size_t>(index)]);
  } else {
    pos_ = index - 1;
    nextPos_ = index;
    ch_ = 0;
    pastTheEnd_ = true;
  }
}

// Words and numbers are sliced from the text in one piece. Both start on a
// byte of their class, so the scan for the end starts after it.
inline token::Token Lexer::readIdentifier() {
  const std::int64_t end = detail::runEnd(input_, pos_ + 1, detail::isLetter);
  const std::string_view word(input_.data() + pos_,
                              static_cast<std::size_t>(end - pos_));
  token::Token tok{token::LookupKeyword(word).value_or(token::kIdent),
                   detail::literalOf(input_, pos_, end)};
  advanceTo(end);
  return tok;
}

inline token::Token Lexer::readInt() {
  const std::int64_t end = detail::runEnd(input_, pos_ + 1, detail::isDigit);
  token::Token tok{token::kInt, detail::literalOf(input_, pos_, end)};
  advanceTo(end);
  return tok;
}

// Words and numbers return at once, resting on the byte after them; every
// other token steps past its last byte before it is returned.
inline token::Token Lexer::NextToken() {
  skipWhitespace();
  const unsigned char first = ch_;
  const detail::ByteClass byteClass = detail::kTokenStartClasses[first];
  tokenOffset_ = pos_;
  switch (byteClass) {
    case detail::ByteClass::kLetter:
      return readIdentifier();
    case detail::ByteClass::kDigit:
      return readInt();
    case detail::ByteClass::kEnd:
      if (pastTheEnd_) {
        tokenOffset_ = static_cast<std::int64_t>(input_.size());
      }
      nextChar();
      return {token::kEndOfFile, {}};
    case detail::ByteClass::kEquals:
    case detail::ByteClass::kBang:
      // "==" and "!=" are their own type strings, and so their literals.
      if (peekChar() == '=') {
        const token::TokenType type =
            first == '=' ? token::kEqual : token::kNotEqual;
        nextChar();
        nextChar();
        return {type, std::string(type)};
      }
      break;
    default:  // a one-byte token (everyTokenStartHasAPath)
      break;
  }
  nextChar();
  return detail::createToken(
      detail::kSingleByteTypes[detail::indexOf(byteClass)], first);
}

}  // namespace vor::lexer
