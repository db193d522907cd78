// The lexer's definitions, which the header-only library gives every
// caller's compiler to inline. Include vor/lexer/lexer.hpp, not this file.
#pragma once

#if __cplusplus < 202002L
#error "vor's headers need C++20 or later: compile with -std=c++20"
#else

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Words and blocks, from lexer.hpp, let the scanner test many bytes at
// once (docs/performance.md).
inline constexpr Word kEveryByte = 0x0101010101010101U;
inline constexpr Word kHighBits = 0x8080808080808080U;
inline constexpr std::size_t kWordBytes = sizeof(Word);

// Bytes the scanner may read: `limit` of them from `base`, at least 16,
// the text's first and then, for a short text read from a copy, 0 bytes.
// Every read of several bytes that would pass the limit reads the ones
// that end at it instead, and shifts them into place, so no read passes
// the text's last byte.
struct Readable {
  const char* base;
  std::size_t limit;
};

// The most bytes one read takes: a text shorter than this is read from a
// copy.
inline constexpr std::size_t kShortestRead = 16;

inline Word loadWord(const char* at) {
  Word word = 0;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    Word swapped = 0;
    for (std::size_t i = 0; i < kWordBytes; ++i) {
      swapped = swapped << 8 | (word >> (8 * i) & 0xFF);
    }
    word = swapped;
  }
  return word;
}

// The index of the lowest bit set. REQUIRES: one is.
constexpr std::size_t firstBit(Word bits) {
  return static_cast<std::size_t>(std::countr_zero(bits));
}

// The index of the highest bit set. REQUIRES: one is.
constexpr std::size_t lastBit(Word bits) {
  return static_cast<std::size_t>(std::bit_width(bits)) - 1;
}

// The eight bytes from `offset`, those past the limit read as 0.
// REQUIRES: offset < text.limit.
inline Word wordAt(Readable text, std::size_t offset) {
  if (offset + kWordBytes <= text.limit) [[likely]] {
    return loadWord(text.base + offset);
  }
  const std::size_t from = text.limit - kWordBytes;
  return loadWord(text.base + from) >> (8 * (offset - from));
}

// The high bit of each byte of `word` that is `byte`, and no other bit.
constexpr Word bytesEqual(Word word, unsigned char byte) {
  const Word differences = word ^ (kEveryByte * byte);
  return ~(((differences & ~kHighBits) + ~kHighBits) | differences) & kHighBits;
}

// The high bit of each byte of `word` from `low` to `high`, both below
// 128, and no other bit. No sum carries into the next byte.
constexpr Word bytesWithin(Word word, unsigned char low, unsigned char high) {
  const Word low7 = word & ~kHighBits;
  const Word atLeastLow = low7 + kEveryByte * (0x80U - low);
  const Word aboveHigh = low7 + kEveryByte * (0x7FU - high);
  return atLeastLow & ~aboveHigh & ~word & kHighBits;
}

// The bytes of each class, eight at a time.
constexpr Word letterBytes(Word word) {
  return bytesWithin(word | kEveryByte * 0x20U, 'a', 'z') |
         bytesEqual(word, '_');
}

constexpr Word digitBytes(Word word) { return bytesWithin(word, '0', '9'); }

constexpr Word whitespaceBytes(Word word) {
  return bytesEqual(word, ' ') | bytesWithin(word, '\t', '\n') |
         bytesEqual(word, '\r');
}

// The high bit of each byte of `marked`, gathered into its low byte: bit i
// for byte i.
constexpr Word gatherHighBits(Word marked) {
  return ((marked >> 7) * 0x0102040810204080U) >> 56;
}

static_assert(gatherHighBits(0x8000000000000080U) == 0x81 &&
                  gatherHighBits(kHighBits) == 0xFF &&
                  gatherHighBits(0x0080008000800080U) == 0x55,
              "byte i's high bit becomes bit i");

// The bytes of a block that the scanner tells apart, a bit for each.
struct BlockMarks {
  Word whitespace = 0;
  Word letters = 0;
  Word digits = 0;
  Word equals = 0;
  Word bangs = 0;
};

#if defined(__SSE2__)
// The marks of the block from `at`, sixteen bytes at a time: the same
// tests as the word tests below, which the block-boundary tests hold to
// the plain rules. Bytes past the limit are marked as nothing.
inline BlockMarks marksOf(Readable text, std::size_t at) {
  BlockMarks marks;
  for (std::size_t i = 0; i < kBlockBytes / 16; ++i) {
    const std::size_t offset = at + i * 16;
    const std::size_t from = std::min(offset, text.limit - 16);
    const std::size_t shift = std::min<std::size_t>(offset - from, 16);
    const __m128i bytes =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.base + from));
    const auto is = [&bytes](char c) {
      return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
    };
    // x - low, unsigned, is at most high - low just for x from low to high.
    const auto within = [](__m128i x, char low, char high) {
      const __m128i fromLow = _mm_sub_epi8(x, _mm_set1_epi8(low));
      return _mm_cmpeq_epi8(
          _mm_min_epu8(fromLow, _mm_set1_epi8(static_cast<char>(high - low))),
          fromLow);
    };
    const __m128i whitespace = _mm_or_si128(_mm_or_si128(is(' '), is('\t')),
                                            _mm_or_si128(is('\n'), is('\r')));
    const __m128i letters = _mm_or_si128(
        within(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 'z'), is('_'));
    const auto bits = [i, shift](__m128i marked) {
      const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(marked));
      return Word{mask >> shift} << (i * 16);
    };
    marks.whitespace |= bits(whitespace);
    marks.letters |= bits(letters);
    marks.digits |= bits(within(bytes, '0', '9'));
    marks.equals |= bits(is('='));
    marks.bangs |= bits(is('!'));
  }
  return marks;
}
#else
// The marks of the block from `at`, eight bytes at a time.
inline BlockMarks marksOf(Readable text, std::size_t at) {
  BlockMarks marks;
  for (std::size_t i = 0; i < kBlockBytes / kWordBytes; ++i) {
    const std::size_t offset = at + i * kWordBytes;
    const Word word = offset < text.limit ? wordAt(text, offset) : 0;
    const std::size_t shift = i * kWordBytes;
    marks.whitespace |= gatherHighBits(whitespaceBytes(word)) << shift;
    marks.letters |= gatherHighBits(letterBytes(word)) << shift;
    marks.digits |= gatherHighBits(digitBytes(word)) << shift;
    marks.equals |= gatherHighBits(bytesEqual(word, '=')) << shift;
    marks.bangs |= gatherHighBits(bytesEqual(word, '!')) << shift;
  }
  return marks;
}
#endif

// Which bytes of a block begin a token and which end one, and what the
// next block needs to know of its last byte.
struct BlockBounds {
  Word starts = 0;
  Word ends = 0;
  Word letters = 0;
  std::uint8_t carry = 0;
};

inline constexpr std::uint8_t kCarryLetter = 1;
inline constexpr std::uint8_t kCarryDigit = 2;
inline constexpr std::uint8_t kCarryPair = 4;

// The first bytes of == and !=: of the bytes marked `candidates` (an = or
// a ! with an = after it), taken from the left, so that in === the first
// two pair and the third stands alone.
constexpr Word pairFirsts(Word candidates) {
  if ((candidates & candidates << 1) == 0) [[likely]] {
    return candidates;
  }
  Word pairs = 0;
  for (Word left = candidates; left != 0;) {
    const Word first = left & (~left + 1);
    pairs |= first;
    left &= ~(first | first << 1);
  }
  return pairs;
}

// The bounds of the tokens of the block from `at`, whose byte after it is
// `after`, given what `carry` says of the byte before it. A byte that is not
// white space begins a token unless it goes on a run of letters or of digits or
// is the = of == or !=, and ends one unless the next byte goes on its run or it
// is the first byte of == or !=.
inline BlockBounds boundsOf(Readable text, std::size_t at, unsigned char after,
                            std::uint8_t carry) {
  const BlockMarks marks = marksOf(text, at);
  const auto last = [](bool set) {
    return Word{set ? 1U : 0U} << (kBlockBytes - 1);
  };
  const Word letters = marks.letters;
  const Word digits = marks.digits;
  const Word nextLetters = letters >> 1 | last(isLetter(after));
  const Word nextDigits = digits >> 1 | last(isDigit(after));
  const Word nextEquals = marks.equals >> 1 | last(after == '=');
  const Word pairedBefore = (carry & kCarryPair) != 0 ? 1 : 0;
  const Word pairs =
      pairFirsts((marks.equals | marks.bangs) & nextEquals & ~pairedBefore);
  const Word goesOn = (letters & nextLetters) | (digits & nextDigits) | pairs;
  const Word carriedOn = (letters & (letters << 1 | (carry & kCarryLetter))) |
                         (digits & (digits << 1 | (carry >> 1 & 1))) |
                         pairs << 1 | pairedBefore;
  const auto lastOf = [](Word bits) { return (bits >> (kBlockBytes - 1)) & 1; };
  return {.starts = ~marks.whitespace & ~carriedOn,
          .ends = ~marks.whitespace & ~goesOn,
          .letters = letters,
          .carry = static_cast<std::uint8_t>(lastOf(letters) * kCarryLetter |
                                             lastOf(digits) * kCarryDigit |
                                             lastOf(pairs) * kCarryPair)};
}

// What a token is by its first byte and whether it is longer than one
// byte, before a word is told from a reserved word: of one byte, the
// operator or delimiter of its byte, EOF for the 0 byte, ILLEGAL for any
// byte that begins no token, IDENT and INT for a letter and a digit; of
// more, == and != for = and !, IDENT and INT. Made from the one-byte and
// two-byte spellings.
constexpr std::array<std::array<token::Kind, 256>, 2> makeFirstKinds() {
  std::array<std::array<token::Kind, 256>, 2> kinds = {kOneByteKinds,
                                                       kOneByteKinds};
  for (std::size_t i = 0; i < token::kKindCount; ++i) {
    const auto kind = static_cast<token::Kind>(i);
    const std::string_view spelling = token::SpellingOf(kind);
    if (spelling.size() == 2) {
      kinds[1][static_cast<unsigned char>(spelling[0])] = kind;
    }
  }
  for (std::array<token::Kind, 256>& bySize : kinds) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      const auto c = static_cast<unsigned char>(byte);
      if (isLetter(c)) {
        bySize[c] = token::Kind::kIdent;
      } else if (isDigit(c)) {
        bySize[c] = token::Kind::kInt;
      }
    }
    bySize[0] = token::Kind::kEndOfFile;
  }
  return kinds;
}

inline constexpr std::array<std::array<token::Kind, 256>, 2> kFirstKinds =
    makeFirstKinds();

static_assert(kFirstKinds[1]['='] == token::Kind::kEqual &&
                  kFirstKinds[1]['!'] == token::Kind::kNotEqual &&
                  kFirstKinds[0]['='] == token::Kind::kAssign &&
                  kFirstKinds[0]['a'] == token::Kind::kIdent,
              "== and != are the two-byte tokens");

// The length of the longest reserved word, or of the shortest.
constexpr std::size_t keywordLength(bool longest) {
  std::size_t length = longest ? 0 : SIZE_MAX;
  for (const token::Keyword& keyword : token::kKeywordList) {
    const std::size_t size = keyword.text.size();
    length = (longest ? size > length : size < length) ? size : length;
  }
  return length;
}

inline constexpr std::size_t kLongestKeyword = keywordLength(true);
inline constexpr std::size_t kShortestKeyword = keywordLength(false);
static_assert(kLongestKeyword < kWordBytes - 1,
              "a reserved word and a byte after it are read in one word");
static_assert(kShortestKeyword >= 2, "a word of one letter is a name");

// The bits of `ends` moved down by 1 to n - 1, for each length n of a
// reserved word, and ORed: a bit for each byte that a token of such a
// length could begin at. The token that begins at a byte ends at the
// first end after it, so no reserved word begins where this has no bit.
constexpr Word reservedLengths(Word ends) {
  Word lengths = 0;
  for (std::size_t n = kShortestKeyword; n <= kLongestKeyword; ++n) {
    lengths |= ends >> (n - 1);
  }
  return lengths;
}

// The reserved words in a table of 16 slots, each found from a word's
// first byte and length alone, so that a word is told from a reserved word
// by one slot and one compare of its bytes. The slot of a first byte and a
// length is (first + multiplier * length) % 16, with the first multiplier
// that gives each reserved word a slot of its own.
struct KeywordSlot {
  Word word = 0;  // the reserved word's bytes, 0 after them; 0 for no word
  // The bits that tell the reserved word's kind from IDENT (the two kinds'
  // values XORed); 0 for a slot of no reserved word.
  std::uint8_t kindChange = 0;
};

inline constexpr std::size_t kKeywordSlots = 16;

constexpr std::size_t slotOf(unsigned char first, std::size_t size,
                             std::size_t multiplier) {
  return (first + multiplier * size) % kKeywordSlots;
}

constexpr std::size_t keywordMultiplier() {
  for (std::size_t multiplier = 1; multiplier < 64; ++multiplier) {
    std::array<bool, kKeywordSlots> taken{};
    bool distinct = true;
    for (const token::Keyword& keyword : token::kKeywordList) {
      const std::size_t slot =
          slotOf(static_cast<unsigned char>(keyword.text[0]),
                 keyword.text.size(), multiplier);
      distinct = distinct && !taken[slot];
      taken[slot] = true;
    }
    if (distinct) {
      return multiplier;
    }
  }
  return 0;
}

inline constexpr std::size_t kKeywordMultiplier = keywordMultiplier();
static_assert(kKeywordMultiplier != 0,
              "every reserved word needs a slot of its own");

constexpr std::array<KeywordSlot, kKeywordSlots> makeKeywordSlots() {
  std::array<KeywordSlot, kKeywordSlots> slots{};
  for (const token::Keyword& keyword : token::kKeywordList) {
    KeywordSlot entry{.word = 0,
                      .kindChange = static_cast<std::uint8_t>(
                          static_cast<std::uint8_t>(keyword.kind) ^
                          static_cast<std::uint8_t>(token::Kind::kIdent))};
    for (std::size_t i = 0; i < keyword.text.size(); ++i) {
      entry.word |= Word{static_cast<unsigned char>(keyword.text[i])}
                    << (8 * i);
    }
    slots[slotOf(static_cast<unsigned char>(keyword.text[0]),
                 keyword.text.size(), kKeywordMultiplier)] = entry;
  }
  return slots;
}

inline constexpr std::array<KeywordSlot, kKeywordSlots> kKeywordSlotTable =
    makeKeywordSlots();

// The bits that tell the kind of the token of `size` bytes whose first
// eight bytes are `word` from the kind of its first byte (kFirstKinds): a
// reserved word's kind XORed with IDENT's, or 0. Chosen by a mask, not a
// branch, since which it is changes from word to word. Of the token, at
// most one byte more than the longest reserved word has is kept, and its
// sizes need no compare: a reserved word begins with a letter and has 0
// bytes after it in its slot, and a word's bytes are letters, none 0, so
// the bytes kept equal a reserved word's only when the token is that word.
constexpr std::uint8_t kindChangeOf(Word word, std::size_t size) {
  const auto first = static_cast<unsigned char>(word & 0xFF);
  const KeywordSlot& slot =
      kKeywordSlotTable[slotOf(first, size, kKeywordMultiplier)];
  const std::size_t kept = std::min(size, kLongestKeyword + 1);
  const Word bytes = word & ((Word{1} << (8 * kept)) - 1);
  return slot.kindChange & static_cast<std::uint8_t>(
                               0U - static_cast<unsigned>(slot.word == bytes));
}

// The kind of the token of `size` bytes whose first eight bytes are
// `word`.
constexpr token::Kind kindOf(Word word, std::size_t size) {
  const auto first = static_cast<unsigned char>(word & 0xFF);
  return static_cast<token::Kind>(
      static_cast<std::uint8_t>(kFirstKinds[size > 1 ? 1 : 0][first]) ^
      kindChangeOf(word, size));
}

// The literal of the token of each byte alone, as putCharacter writes it:
// its two bytes, and whether the literal takes both (so that its length is
// plainly 1 or 2).
struct Character {
  std::array<char, 2> bytes{};
  bool twoBytes = false;
};

constexpr std::array<Character, 256> makeCharacters() {
  std::array<Character, 256> characters{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    Character& character = characters[byte];
    character.twoBytes =
        token::detail::putCharacter(static_cast<unsigned char>(byte),
                                    character.bytes.data()) == 2;
  }
  return characters;
}

inline constexpr std::array<Character, 256> kCharacters = makeCharacters();

// The two literals below are each built whole where they are made
// (gnu::flatten), their strings of a constant length, so that neither
// waits on a compiler's choice to inline the string's constructor
// (docs/performance.md).

// The literal of a token of one byte, as a string: the byte as one
// character, of one byte or two, made with no branch on which: its two
// bytes, read from a table, copied and cut to its length
// (docs/performance.md).
[[gnu::flatten]] inline std::string characterOf(unsigned char byte) {
  const Character& character = kCharacters[byte];
  std::string literal(character.bytes.data(), character.bytes.size());
  literal.erase(character.twoBytes ? 2 : 1);
  return literal;
}

// The literal of the token of `size` bytes, from two to eight, at
// `offset` in `text`: eight bytes (or those left) copied as one and cut to
// its length, so that no copy of a length known only at run time is
// called (docs/performance.md).
[[gnu::flatten]] inline std::string shortLiteral(std::string_view text,
                                                 std::size_t offset,
                                                 std::size_t size) {
  std::array<char, kWordBytes> bytes{};
  const std::size_t left = text.size() - offset;
  if (left >= kWordBytes) [[likely]] {
    std::memcpy(bytes.data(), text.data() + offset, kWordBytes);
  } else {
    std::memcpy(bytes.data(), text.data() + offset, left);
  }
  std::string literal(bytes.data(), bytes.size());
  literal.erase(size);
  return literal;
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

// Reads `size` bytes at `bytes` from their first.
inline void Lexer::readFrom(const char* bytes, std::size_t size) {
  bytes_ = bytes != nullptr ? bytes : "";
  size_ = size;
  cursor_ = 0;
  tokenOffset_ = 0;
  forgetBlock();
}

inline Lexer::Lexer(std::string text) : input_(std::move(text)) {
  detail::keepOnTheHeap(input_);
  readFrom(input_.data(), input_.size());
}

inline Lexer::Lexer(std::string_view text) : input_(text) {
  detail::keepOnTheHeap(input_);
  readFrom(input_.data(), input_.size());
}

inline Lexer::Lexer(const char* text) {
  token::detail::require(text != nullptr, "vor::lexer::Lexer(const char*)",
                         "a text that is not null");
  if (text != nullptr) {
    input_ = text;
  }
  detail::keepOnTheHeap(input_);
  readFrom(input_.data(), input_.size());
}

inline Lexer::Lexer(std::in_place_t /*in_place*/, std::string_view text) {
  readFrom(text.data(), text.size());
}

// A lexer that owns its text copies it and reads the copy; one in place
// shares the caller's bytes. Neither a copy nor a move keeps the block:
// the next call classifies again from the byte after the lexeme returned
// last.
inline Lexer::Lexer(const Lexer& other)
    : input_(other.input_),
      bytes_(other.bytes_),
      size_(other.size_),
      tokenOffset_(other.TokenOffset()),
      cursor_(other.cursor()) {
  if (other.bytes_ == other.input_.data()) {
    detail::keepOnTheHeap(input_);
    bytes_ = input_.data();
  }
  forgetBlock();
}

inline Lexer& Lexer::operator=(const Lexer& other) {
  if (this != &other) {
    *this = Lexer(other);
  }
  return *this;
}

// The text's storage, on the heap, moves with the string, so the bytes
// read stay where they were.
inline Lexer::Lexer(Lexer&& other) noexcept
    : input_(std::move(other.input_)),
      bytes_(other.bytes_),
      size_(other.size_),
      tokenOffset_(other.TokenOffset()),
      cursor_(other.cursor()) {
  forgetBlock();
  other.becomeEmpty();
}

inline Lexer& Lexer::operator=(Lexer&& other) noexcept {
  if (this != &other) {
    input_ = std::move(other.input_);
    bytes_ = other.bytes_;
    size_ = other.size_;
    cursor_ = other.cursor();
    tokenOffset_ = other.TokenOffset();
    forgetBlock();
    other.becomeEmpty();
  }
  return *this;
}

// A moved-from std::string promises nothing of its contents, and the old
// cursor may lie past whatever is left, so the whole state is reset.
inline void Lexer::becomeEmpty() {
  input_.clear();
  readFrom(nullptr, 0);
}

inline std::string Lexer::TakeInput() {
  std::string text = std::move(input_);
  becomeEmpty();
  return text;
}

inline Lexer New(std::string text) { return Lexer(std::move(text)); }

// Past the end, pos() stays on the last byte (0 for the empty text).
inline std::int64_t Lexer::pos() const {
  const std::size_t last = size_ == 0 ? 0 : size_ - 1;
  const std::size_t at = cursor();
  return static_cast<std::int64_t>(at < size_ ? at : last);
}

inline unsigned char Lexer::ch() const {
  const std::size_t at = cursor();
  return at < size_ ? static_cast<unsigned char>(bytes_[at]) : 0;
}

inline std::size_t Lexer::cursor() const {
  const detail::Word returned = block_.foundEnds & ~block_.ends;
  return returned == 0 ? cursor_ : block_.base + detail::lastBit(returned) + 1;
}

// Of the tokens returned from the block, the first has no start there when
// it is the one begun in an earlier block.
inline std::size_t Lexer::TokenOffset() const {
  const detail::Word returnedEnds = block_.foundEnds & ~block_.ends;
  if (returnedEnds == 0) {
    return tokenOffset_;
  }
  const detail::Word returnedStarts = block_.foundStarts & ~block_.starts;
  return returnedStarts == 0 ? block_.openStart
                             : block_.base + detail::lastBit(returnedStarts);
}

// Writes down where the lexeme returned last leaves the lexer, before the
// block is dropped.
inline void Lexer::settle() {
  cursor_ = cursor();
  tokenOffset_ = TokenOffset();
}

// Drops what is known of the block, so that the next call classifies from
// the cursor. The byte before the cursor, if any, ends the lexeme returned
// last, so nothing of it carries into the first block.
inline void Lexer::forgetBlock() {
  block_.scanned = cursor_;
  block_.starts = 0;
  block_.ends = 0;
  block_.foundStarts = 0;
  block_.foundEnds = 0;
  block_.open = false;
  block_.carry = 0;
}

// The next token that ends in the block, by its start and its end, the
// lowest bits left: its kind is its first byte's, changed for a reserved
// word as found with the block, with no branch on which it is. A start
// is left at or before the lowest end, so with kStartWithEnds the start
// is found as the lowest bit of the starts and the ends together, a word
// that is not 0 while an end is left (docs/performance.md says why).
template <bool kStartWithEnds>
inline Lexeme Lexer::nextOfBlock() {
  const std::size_t startBit = detail::firstBit(
      kStartWithEnds ? block_.starts | block_.ends : block_.starts);
  const std::size_t endBit = detail::firstBit(block_.ends);
  block_.starts &= block_.starts - 1;
  block_.ends &= block_.ends - 1;
  const std::size_t start = block_.base + startBit;
  const std::size_t size = endBit - startBit + 1;
  const token::Kind first =
      detail::kFirstKinds[size > 1 ? 1 : 0]
                         [static_cast<unsigned char>(bytes_[start])];
  const auto kind = static_cast<token::Kind>(static_cast<std::uint8_t>(first) ^
                                             block_.kindChanges[startBit]);
  return {.kind = kind, .end = false, .offset = start, .size = size};
}

// The EOF of the end, with the lexer past every byte.
inline Lexeme Lexer::endOfText() {
  tokenOffset_ = size_;
  cursor_ = size_;
  block_.foundEnds = 0;
  return {
      .kind = token::Kind::kEndOfFile, .end = true, .offset = size_, .size = 0};
}

// Classifies blocks from where the last one ended until one ends a token,
// and returns that token, or the EOF of the end after the text's last
// block. The reserved words of a block are found with it, each by one slot
// and one compare. A text shorter than the shortest read is read from
// a copy followed by 0 bytes. One function, out of the callers' loops, so
// that nothing of it waits on the compiler's choice to inline
// (docs/performance.md).
[[gnu::noinline]] inline Lexeme Lexer::nextOfNewBlock() {
  using detail::kBlockBytes;
  using detail::Word;
  std::array<char, 2 * detail::kShortestRead> copy;  // NOLINT: written first
  detail::Readable text{.base = bytes_, .limit = size_};
  for (;;) {
    if (block_.starts != 0) {  // a token that the block ended without
      block_.open = true;
      block_.openStart = block_.base + detail::firstBit(block_.starts);
      block_.starts = 0;
    }
    // The text's last byte ends its token, so none is open past it.
    if (block_.scanned >= size_) {
      return endOfText();
    }
    // A short text is one block, classified once by a call, so the copy
    // is made only by a call that classifies it.
    if (size_ < detail::kShortestRead) {
      copy.fill(0);
      std::memcpy(copy.data(), bytes_, size_);
      text = {.base = copy.data(), .limit = copy.size()};
    }
    const std::size_t at = block_.scanned;
    const std::size_t left = size_ - at;
    const auto after = static_cast<unsigned char>(
        left > kBlockBytes ? text.base[at + kBlockBytes] : 0);
    detail::BlockBounds bounds =
        detail::boundsOf(text, at, after, block_.carry);
    if (left < kBlockBytes) {
      const Word inText = (Word{1} << left) - 1;
      bounds.starts &= inText;
      bounds.ends &= inText;
    }
    block_.base = at;
    block_.scanned = at + kBlockBytes;
    block_.carry = bounds.carry;
    block_.starts = bounds.starts;
    block_.ends = bounds.ends;
    block_.foundStarts = bounds.starts;
    block_.foundEnds = bounds.ends;
    // Cleared a word at a time, not by a call (docs/performance.md).
    for (std::size_t i = 0; i < kBlockBytes; i += detail::kWordBytes) {
      const Word none = 0;
      std::memcpy(&block_.kindChanges[i], &none, sizeof none);
    }
    // Only a word of a reserved word's length is looked up: one whose
    // next byte is a letter, so that the first end after it is its own.
    // A word still open at the block's end, with no end after it, is told
    // from a reserved word when it ends.
    for (Word words = bounds.starts & bounds.letters & bounds.letters >> 1 &
                      detail::reservedLengths(bounds.ends);
         words != 0; words &= words - 1) {
      const std::size_t bit = detail::firstBit(words);
      const std::size_t size = detail::firstBit(bounds.ends >> bit) + 1;
      block_.kindChanges[bit] =
          detail::kindChangeOf(detail::wordAt(text, at + bit), size);
    }
    if (block_.open) {
      if (block_.ends == 0) {
        continue;
      }
      const std::size_t last = at + detail::firstBit(block_.ends);
      block_.ends &= block_.ends - 1;
      block_.open = false;
      const std::size_t start = block_.openStart;
      const std::size_t size = last - start + 1;
      return {.kind = detail::kindOf(detail::wordAt(text, start), size),
              .end = false,
              .offset = start,
              .size = size};
    }
    // Both NextLexeme and NextToken come here, so this first token is
    // found as NextToken finds its tokens (docs/performance.md).
    if (block_.ends != 0) {
      return nextOfBlock<false>();
    }
  }
}

// Each token is found from the bounds of its block (docs/performance.md).
// The lexeme of a new block is copied field by field, so that a caller's
// loop holds it as it holds one found from the bits, not in the memory
// the call returns it in (docs/performance.md). With kEndBeforeCall, the
// EOF of the end is told before the call, so that a text of one block,
// such as a line, makes no call for its EOF alone. NextToken leaves the
// EOF to the call and finds each start from the starts alone
// (docs/performance.md says why).
template <bool kEndBeforeCall, bool kStartWithEnds>
inline Lexeme Lexer::nextLexeme() {
  if (block_.ends == 0) [[unlikely]] {
    const Lexeme found = kEndBeforeCall && block_.scanned >= size_
                             ? endOfText()
                             : nextOfNewBlock();
    return {.kind = found.kind,
            .end = found.end,
            .offset = found.offset,
            .size = found.size};
  }
  return nextOfBlock<kStartWithEnds>();
}

inline Lexeme Lexer::NextLexeme() { return nextLexeme<true, true>(); }

// True when `lexeme` lies within the text, as every lexeme this lexer made
// from it does.
inline bool Lexer::fits(const Lexeme& lexeme) const {
  return lexeme.offset <= size_ && lexeme.size <= size_ - lexeme.offset;
}

// The bytes of a lexeme that does not fit, clamped to the text, so that no
// lexeme, however made, reads outside it; `call` names the function asked,
// for the check. Kept out of the callers' loops (docs/performance.md).
[[gnu::cold, gnu::noinline]] inline detail::Span Lexer::spanWithin(
    const Lexeme& lexeme, const char* call) const {
  token::detail::require(false, call, "a lexeme that lies within the text");
  const std::size_t offset = std::min(lexeme.offset, size_);
  return {.offset = offset, .size = std::min(lexeme.size, size_ - offset)};
}

inline std::string_view Lexer::TextOf(const Lexeme& lexeme) const {
  const detail::Span span =
      fits(lexeme) ? detail::Span{.offset = lexeme.offset, .size = lexeme.size}
                   : spanWithin(lexeme, "vor::lexer::Lexer::TextOf");
  return {bytes_ + span.offset, span.size};
}

inline token::Token Lexer::TokenOf(const Lexeme& lexeme) const {
  if (!fits(lexeme)) [[unlikely]] {
    const detail::Span span = spanWithin(lexeme, "vor::lexer::Lexer::TokenOf");
    return tokenOf({.kind = lexeme.kind,
                    .end = lexeme.end,
                    .offset = span.offset,
                    .size = span.size},
                   token::TypeOf(lexeme.kind));
  }
  return tokenOf(lexeme, token::TypeOf(lexeme.kind));
}

// The token of a lexeme that fits, whose kind's type string is `type`. The
// literal of one byte (its byte as one character, as Token says) and one
// of two to eight bytes are each made apart, with no branch on their bytes
// (docs/performance.md).
inline token::Token Lexer::tokenOf(const Lexeme& lexeme,
                                   token::TokenType type) const {
  if (lexeme.kind == token::Kind::kEndOfFile) {
    return {token::kEndOfFile, {}};  // the end, or a 0 byte inside the text
  }
  const char* const bytes = bytes_ + lexeme.offset;
  if (lexeme.size == 1) {
    return {type, detail::characterOf(static_cast<unsigned char>(*bytes))};
  }
  if (lexeme.size - 2 < detail::kWordBytes - 1) {
    return {type, detail::shortLiteral(Text(), lexeme.offset, lexeme.size)};
  }
  token::detail::require(lexeme.size != 0, "vor::lexer::Lexer::TokenOf",
                         "a lexeme of at least one byte, but for an EOF");
  return {type, std::string(bytes, lexeme.size)};
}

// A lexeme fresh from the scan, as NextLexeme returns it, fits the text
// and has one of Kind's kinds, so its token needs no test of either
// (docs/performance.md).
inline token::Token Lexer::NextToken() {
  const Lexeme lexeme = nextLexeme<false, false>();
  return tokenOf(lexeme, token::kTypes[static_cast<std::size_t>(lexeme.kind)]);
}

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
  settle();
  const std::size_t after = cursor_;
  cursor_ = tokenOffset_;
  forgetBlock();
  const Lexeme last = NextLexeme();
  settle();
  cursor_ = after;
  forgetBlock();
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
