// The lexer's definitions, which the header-only library gives every
// caller's compiler to inline. Include vor/lexer/lexer.hpp, not this file.
#pragma once

#if __cplusplus < 202002L
#error "vor's headers need C++20 or later: compile with -std=c++20"
#else

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The kind of a word: its reserved word's, or IDENT. A word shorter or
// longer than every reserved word is IDENT without a search, as most names
// are (docs/performance.md).
constexpr token::Kind kindOfWord(std::string_view word) {
  if (word.size() < kShortestKeyword || word.size() > kLongestKeyword) {
    return token::Kind::kIdent;
  }
  const std::size_t index = token::detail::keywordIndex(word);
  return index < token::kKeywordList.size() ? token::kKeywordList[index].kind
                                            : token::Kind::kIdent;
}

// The literal of the ILLEGAL token of `byte`, as a string, made in a
// branch for each of its two sizes, which the caller's compiler then sees
// (docs/performance.md).
inline std::string characterOf(unsigned char byte) {
  std::array<char, 2> utf8{};
  if (token::detail::putCharacter(byte, utf8.data()) == 1) {
    return {utf8.data(), 1};
  }
  return {utf8.data(), 2};
}

// Storage of its own on the heap for `text`: a string short enough to live
// inside its std::string object is given some, since every such buffer is
// smaller than the object itself. Moving the string then moves no byte.
inline void keepOnTheHeap(std::string& text) {
  if (text.capacity() < sizeof(std::string)) {
    text.reserve(sizeof(std::string));
  }
}

// A place and a length in a text: what a lexeme that does not fit is
// clamped to.
struct Span {
  std::size_t offset;
  std::size_t size;
};

}  // namespace detail

inline Lexer::Lexer(std::string text) : input_(std::move(text)) {
  detail::keepOnTheHeap(input_);
}

inline Lexer::Lexer(std::string_view text) : input_(text) {
  detail::keepOnTheHeap(input_);
}

inline Lexer::Lexer(const char* text) {
  token::detail::require(text != nullptr, "vor::lexer::Lexer(const char*)",
                         "a text that is not null");
  if (text != nullptr) {
    input_ = text;
  }
  detail::keepOnTheHeap(input_);
}

inline Lexer::Lexer(const Lexer& other)
    : input_(other.input_),
      cursor_(other.cursor_),
      tokenOffset_(other.tokenOffset_) {
  detail::keepOnTheHeap(input_);
}

inline Lexer& Lexer::operator=(const Lexer& other) {
  if (this != &other) {
    *this = Lexer(other);
  }
  return *this;
}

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
// other byte. The one-byte tokens are read from a table, not named in a
// switch (docs/performance.md).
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

// True when `lexeme` lies within the text, as every lexeme this lexer made
// from it does.
inline bool Lexer::fits(const Lexeme& lexeme) const {
  return lexeme.offset <= input_.size() &&
         lexeme.size <= input_.size() - lexeme.offset;
}

// The bytes of a lexeme that does not fit, clamped to the text, so that no
// lexeme, however made, reads outside it; `call` names the function asked,
// for the check. Kept out of the callers' loops (docs/performance.md).
[[gnu::cold, gnu::noinline]] inline detail::Span Lexer::spanWithin(
    const Lexeme& lexeme, const char* call) const {
  token::detail::require(false, call, "a lexeme that lies within the text");
  const std::size_t offset = std::min(lexeme.offset, input_.size());
  return {.offset = offset,
          .size = std::min(lexeme.size, input_.size() - offset)};
}

inline std::string_view Lexer::TextOf(const Lexeme& lexeme) const {
  const detail::Span span =
      fits(lexeme) ? detail::Span{.offset = lexeme.offset, .size = lexeme.size}
                   : spanWithin(lexeme, "vor::lexer::Lexer::TextOf");
  return {input_.data() + span.offset, span.size};
}

inline token::Token Lexer::TokenOf(const Lexeme& lexeme) const {
  if (!fits(lexeme)) [[unlikely]] {
    const detail::Span span = spanWithin(lexeme, "vor::lexer::Lexer::TokenOf");
    return tokenOf({.kind = lexeme.kind,
                    .end = lexeme.end,
                    .offset = span.offset,
                    .size = span.size});
  }
  return tokenOf(lexeme);
}

// The token of a lexeme that fits. A token of one byte is made apart, its
// literal as one character, of a size the caller's compiler sees, so that
// it builds only what the caller reads of it.
inline token::Token Lexer::tokenOf(const Lexeme& lexeme) const {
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
  token::detail::require(lexeme.size != 0, "vor::lexer::Lexer::TokenOf",
                         "a lexeme of at least one byte, but for an EOF");
  return {token::TypeOf(lexeme.kind), std::string(bytes, lexeme.size)};
}

// A lexeme fresh from NextLexeme fits the text, so its token needs no test
// of it (docs/performance.md).
inline token::Token Lexer::NextToken() { return tokenOf(NextLexeme()); }

// The range's lexer, and whether its walk has begun, in one block on the
// heap that moving the range does not move.
struct Lexemes::State {
  Lexer lexer;
  bool started = false;
};

inline Lexemes::iterator& Lexemes::iterator::operator++() {
  current_ = state_->lexer.NextLexeme();
  return *this;
}

// The lexeme returned last starts at TokenOffset(), where no white space
// is, so the lexer set back there reads it again, and is then put back
// where it stood.
inline Lexeme Lexer::lastLexeme() {
  const std::size_t after = cursor_;
  cursor_ = tokenOffset_;
  const Lexeme last = NextLexeme();
  cursor_ = after;
  return last;
}

inline Lexemes::Lexemes(Lexer lexer)
    : state_(std::make_unique<State>(State{.lexer = std::move(lexer)})) {}

inline Lexemes::Lexemes(std::string text) : Lexemes(Lexer(std::move(text))) {}

inline Lexemes::Lexemes(std::string_view text) : Lexemes(Lexer(text)) {}

inline Lexemes::Lexemes(const char* text) : Lexemes(Lexer(text)) {}

inline Lexemes::Lexemes(const Lexemes& other)
    : state_(other.state_ ? std::make_unique<State>(*other.state_) : nullptr) {}

inline Lexemes& Lexemes::operator=(const Lexemes& other) {
  if (this != &other) {
    *this = Lexemes(other);
  }
  return *this;
}

inline Lexemes::~Lexemes() = default;

// A range moved from has no state, and is walked as the empty text.
inline Lexemes::iterator Lexemes::begin() {
  if (!state_) {
    return {};
  }
  if (!state_->started) {
    state_->started = true;
    return {state_.get(), state_->lexer.NextLexeme()};
  }
  return {state_.get(), state_->lexer.lastLexeme()};
}

inline const Lexer& Lexemes::lexer() const {
  return state_ ? state_->lexer : empty_;
}

inline const std::string& Lexemes::input() const { return lexer().input(); }

inline std::string_view Lexemes::TextOf(const Lexeme& lexeme) const {
  return lexer().TextOf(lexeme);
}

inline token::Token Lexemes::TokenOf(const Lexeme& lexeme) const {
  return lexer().TokenOf(lexeme);
}

inline std::string Lexemes::TakeInput() {
  if (!state_) {
    return {};
  }
  state_->started = false;
  return state_->lexer.TakeInput();
}

inline LineIndex::LineIndex(std::string_view text) : size_(text.size()) {
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', at + 1)) {
    starts_.push_back(at + 1);
  }
  const std::size_t blocks = size_ / kBlockBytes + 2;
  blockLines_.clear();
  blockLines_.reserve(blocks);
  std::size_t line = 0;
  for (std::size_t block = 0; block < blocks; ++block) {
    while (line + 1 < starts_.size() &&
           starts_[line + 1] <= block * kBlockBytes) {
      ++line;
    }
    blockLines_.push_back(line);
  }
}

// The line is the last whose start is at or before the offset: one of the
// lines from the one that holds the block's first byte to the one that
// holds the next block's.
inline Place LineIndex::PlaceOf(std::size_t offset) const {
  token::detail::require(offset <= size_, "vor::lexer::LineIndex::PlaceOf",
                         "offset <= the text's length");
  const std::size_t at = std::min(offset, size_);
  const std::size_t block = at / kBlockBytes;
  const auto first =
      starts_.begin() + static_cast<std::ptrdiff_t>(blockLines_[block] + 1);
  const auto last =
      starts_.begin() + static_cast<std::ptrdiff_t>(blockLines_[block + 1] + 1);
  const auto after = std::upper_bound(first, last, at);
  const auto line = static_cast<std::size_t>(after - starts_.begin());
  return {.line = line, .column = at - starts_[line - 1] + 1};
}

inline std::size_t LineIndex::LineStart(std::size_t line) const {
  const bool exists = line >= 1 && line <= starts_.size();
  token::detail::require(exists, "vor::lexer::LineIndex::LineStart",
                         "1 <= line <= LineCount()");
  return exists ? starts_[line - 1] : size_;
}

}  // namespace vor::lexer

#endif  // C++20
