// The lexer's definitions, inline because NextToken is on every caller's
// hot path: with its whole body in view, the caller's compiler builds each
// token directly in the caller's storage and sees the token's whole life,
// so making and dropping a token costs little more than the token itself.
// The helpers are forced inline: left to itself the compiler keeps some of
// them out of line, and a call per token costs more than their bodies.
// Include lexer/lexer.hpp, not this file.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

#if defined(__SSE2__)
// Bit i of the result is set when byte i of `block` is of class `kind`, a
// letter or a digit. SSE2 compares bytes only as signed numbers, so a range
// of `count` bytes from `first` is first moved to start at -128.
inline __m128i inRange(__m128i block, char first, char count) {
  const __m128i moved =
      _mm_add_epi8(block, _mm_set1_epi8(static_cast<char>(-128 - first)));
  return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + count)));
}

template <ByteClass kind>
std::uint32_t classMask(__m128i block) {
  static_assert(kind == ByteClass::kLetter || kind == ByteClass::kDigit);
  if constexpr (kind == ByteClass::kLetter) {
    // Setting bit 5 folds A-Z onto a-z and moves no other byte into a-z.
    const __m128i folded = _mm_or_si128(block, _mm_set1_epi8(0x20));
    const __m128i letters = inRange(folded, 'a', 26);
    const __m128i underscores = _mm_cmpeq_epi8(block, _mm_set1_epi8('_'));
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(letters, underscores)));
  } else {
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(inRange(block, '0', 10)));
  }
}
#endif

// The index of the first byte at or after `from` that is not of class
// `kind` (letters or digits). The 0 byte that std::string keeps after the
// last byte is of neither, so the answer is at most the text's length.
//
// A byte-by-byte loop ends on a branch that the length of each word makes
// unpredictable; looking at 16 bytes at once finds the end with no such
// branch. A block starts at `from` while 16 bytes remain there, counting the
// 0; otherwise it is the last 16 bytes, up to the 0, shifted so that bit 0
// stands for `from`. Every byte read lies inside the string's storage.
template <ByteClass kind>
[[gnu::always_inline]] inline std::int64_t runEnd(const std::string& text,
                                                  std::int64_t from) {
  const char* bytes = text.c_str();
#if defined(__SSE2__)
  constexpr std::int64_t kBlock = 16;
  const auto stored = static_cast<std::int64_t>(text.size()) + 1;
  if (stored >= kBlock) {
    for (;;) {
      const std::int64_t start = std::min(from, stored - kBlock);
      const __m128i block =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + start));
      const std::uint32_t others =
          ~(classMask<kind>(block) >> (from - start)) & 0xFFFFU;
      if (others != 0) {
        return from + std::countr_zero(others);
      }
      from += kBlock;
    }
  }
#endif
  while (classOf(static_cast<unsigned char>(bytes[from])) == kind) {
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
[[gnu::always_inline]] inline token::Token createToken(token::TokenType type,
                                                       unsigned char byte) {
  if (byte < 0x80) {
    return {type, std::string(1, static_cast<char>(byte))};
  }
  const std::array<char, 2> utf8 = {static_cast<char>(0xC0 | (byte >> 6)),
                                    static_cast<char>(0x80 | (byte & 0x3F))};
  return {type, std::string(utf8.data(), utf8.size())};
}

// The length of the longest keyword.
inline constexpr std::size_t kLongestKeyword =
    std::max_element(token::kKeywordList.begin(), token::kKeywordList.end(),
                     [](const token::Keyword& a, const token::Keyword& b) {
                       return a.text.size() < b.text.size();
                     })
        ->text.size();

// A keyword packed into a number: its bytes from the lowest up, the rest 0.
inline constexpr std::size_t kPackedBytes = 8;
static_assert(kLongestKeyword < kPackedBytes);

constexpr std::uint64_t pack(std::string_view text) {
  std::uint64_t packed = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    packed |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  }
  return packed;
}

// Keyword n (counted from 1) at index n; index 0 is no keyword: its packed
// text, 0, matches no word (a word starts with a letter), and its type is
// IDENT.
inline constexpr std::size_t kCandidates = token::kKeywordList.size() + 1;

constexpr std::array<std::uint64_t, kCandidates> makePackedKeywords() {
  std::array<std::uint64_t, kCandidates> packed{};
  for (std::size_t i = 0; i < token::kKeywordList.size(); ++i) {
    packed[i + 1] = pack(token::kKeywordList[i].text);
  }
  return packed;
}

constexpr std::array<token::TokenType, kCandidates> makeCandidateTypes() {
  std::array<token::TokenType, kCandidates> types{};
  types[0] = token::kIdent;
  for (std::size_t i = 0; i < token::kKeywordList.size(); ++i) {
    types[i + 1] = token::kKeywordList[i].type;
  }
  return types;
}

inline constexpr std::array<std::uint64_t, kCandidates> kPackedKeywords =
    makePackedKeywords();
inline constexpr std::array<token::TokenType, kCandidates> kCandidateTypes =
    makeCandidateTypes();

// For each first byte and length, the keyword that a word of that shape
// could be, or 0; no two keywords share both. Lengths past the longest
// keyword share the last column, which holds only 0.
inline constexpr std::size_t kLengthColumns = kLongestKeyword + 2;
using KeywordCandidates = std::array<std::uint8_t, 256 * kLengthColumns>;

constexpr std::size_t candidateIndex(unsigned char first, std::size_t length) {
  return first * kLengthColumns + std::min(length, kLengthColumns - 1);
}

constexpr KeywordCandidates makeKeywordCandidates() {
  KeywordCandidates candidates{};
  for (std::size_t i = 0; i < token::kKeywordList.size(); ++i) {
    const std::string_view text = token::kKeywordList[i].text;
    candidates[candidateIndex(static_cast<unsigned char>(text[0]),
                              text.size())] = static_cast<std::uint8_t>(i + 1);
  }
  return candidates;
}

inline constexpr KeywordCandidates kKeywordCandidates = makeKeywordCandidates();

constexpr bool everyKeywordHasItsOwnShape() {
  return static_cast<std::size_t>(std::count_if(
             kKeywordCandidates.begin(), kKeywordCandidates.end(),
             [](std::uint8_t candidate) { return candidate != 0; })) ==
         token::kKeywordList.size();
}
static_assert(everyKeywordHasItsOwnShape(),
              "two keywords share a first byte and a length");

// The first kPackedBytes bytes at `bytes`, packed as pack() does, with those
// past the first `length` cleared.
inline std::uint64_t packedPrefix(const char* bytes, std::size_t length) {
  std::uint64_t packed = 0;
  std::memcpy(&packed, bytes, sizeof packed);
  if constexpr (std::endian::native == std::endian::big) {
    packed = __builtin_bswap64(packed);
  }
  const std::size_t kept = std::min(length, kPackedBytes - 1);
  return packed & ((std::uint64_t{1} << (8 * kept)) - 1);
}

// The kind of a word: a keyword's kind, else IDENT. Gives the same answer as
// looking the word up in token::Keywords, without hashing it. `readable` is
// how many bytes may be read from the word's start (at least its length).
//
// Keywords are common in programs and mixed with identifiers in no
// predictable order, so while 8 bytes can be read the check takes no branch:
// one table lookup finds the only keyword the word could be, and one
// comparison of packed bytes decides.
inline token::TokenType wordType(std::string_view word, std::size_t readable) {
  const std::uint8_t candidate = kKeywordCandidates[candidateIndex(
      static_cast<unsigned char>(word[0]), word.size())];
  if (readable >= kPackedBytes) [[likely]] {
    const bool match =
        packedPrefix(word.data(), word.size()) == kPackedKeywords[candidate];
    // An index, not a condition: compilers turn `match ? ... : ...` back
    // into the branch this is meant to avoid.
    return kCandidateTypes[candidate * static_cast<std::size_t>(match)];
  }
  const std::string_view text = candidate == 0
                                    ? std::string_view()
                                    : token::kKeywordList[candidate - 1].text;
  return word == text ? kCandidateTypes[candidate] : token::kIdent;
}

// The bytes of `text` from `begin` up to `end`, as a new string. A literal
// of up to 15 bytes lives inside the string itself; when 15 bytes can be read
// from `begin` (counting the 0 after the text), copying exactly 15 and
// cutting back is two fixed moves, where a copy of varying length is a call
// to memcpy.
[[gnu::always_inline]] inline std::string literalOf(const std::string& text,
                                                    std::int64_t begin,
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

// Without a branch: whether a one-byte token is the last of its line
// follows no pattern that a branch predictor could learn. At the end the
// byte read is the 0 that std::string keeps after its text, which is what
// ch becomes there, and pos and nextPos move by 0 instead of 1; min keeps
// the read inside the string when the text is empty.
[[gnu::always_inline]] inline void Lexer::nextChar() {
  const auto length = static_cast<std::int64_t>(input.size());
  const std::int64_t step = detail::endOfFile(input, pos) ? 0 : 1;
  ch = static_cast<unsigned char>(
      input[static_cast<std::size_t>(std::min(nextPos, length))]);
  pos += step;
  nextPos += step;
}

[[gnu::always_inline]] inline unsigned char Lexer::peekChar() const {
  if (nextPos < static_cast<std::int64_t>(input.size())) {
    return static_cast<unsigned char>(input[static_cast<std::size_t>(nextPos)]);
  }
  return 0;
}

// Scans with a local index and moves the record once, which is what the
// repeated nextChar calls would leave. Only a blank can start the scan, and
// a blank is never the 0 byte that std::string keeps after its last byte,
// so the scan needs no bounds test.
[[gnu::always_inline]] inline void Lexer::skipWhitespace() {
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
[[gnu::always_inline]] inline void Lexer::advanceTo(std::int64_t index) {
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

// Words and numbers are sliced from the text in one piece. Both start on a
// byte of their class, so the scan for the end starts after it.
[[gnu::always_inline]] inline token::Token Lexer::readIdentifier() {
  const std::int64_t end =
      detail::runEnd<detail::ByteClass::kLetter>(input, pos + 1);
  const std::string_view word(input.data() + pos,
                              static_cast<std::size_t>(end - pos));
  const auto readable = input.size() + 1 - static_cast<std::size_t>(pos);
  token::Token tok{detail::wordType(word, readable),
                   detail::literalOf(input, pos, end)};
  advanceTo(end);
  return tok;
}

[[gnu::always_inline]] inline token::Token Lexer::readInt() {
  const std::int64_t end =
      detail::runEnd<detail::ByteClass::kDigit>(input, pos + 1);
  token::Token tok{token::kInt, detail::literalOf(input, pos, end)};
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
    case detail::ByteClass::kOperator:
    case detail::ByteClass::kSpace:  // skipWhitespace leaves no blank behind
    case detail::ByteClass::kOther:
      break;
  }
  nextChar();
  return detail::createToken(detail::kSingleByteTypes[first], first);
}

}  // namespace lexer
