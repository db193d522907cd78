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

#include "vor/lexer/lexer.hpp"
#include "vor/token/token.hpp"

namespace vor::lexer {
namespace detail {

// The byte rules, each written once for any number of bytes at a time:
// `Bytes` is a lane, one byte (ByteLane) or many (below), with == against a
// byte and a test of a range of bytes, each of which marks the bytes that
// pass it, and caseFolded(), which sets each byte's bit 5: that makes A-Z
// a-z, and takes no byte but a letter into a-z. | joins two tests' marks.

// Blank, tab, LF and CR, and no other byte (not VT or FF).
template <typename Bytes>
constexpr Bytes whitespaceIn(Bytes bytes) {
  return (bytes == ' ') | (bytes == '\t') | (bytes == '\n') | (bytes == '\r');
}

// A-Z, a-z and the underscore.
template <typename Bytes>
constexpr Bytes lettersIn(Bytes bytes) {
  return bytes.caseFolded().within('a', 'z') | (bytes == '_');
}

// 0-9.
template <typename Bytes>
constexpr Bytes digitsIn(Bytes bytes) {
  return bytes.within('0', '9');
}

// One byte as a lane, for the tables that the scans read a byte at a time.
// A test marks a byte with all its bits.
class ByteLane {
 public:
  explicit constexpr ByteLane(unsigned char byte) : byte_(byte) {}

  constexpr ByteLane operator==(unsigned char other) const {
    return marked(byte_ == other);
  }
  [[nodiscard]] constexpr ByteLane within(unsigned char low,
                                          unsigned char high) const {
    return marked(byte_ >= low && byte_ <= high);
  }
  [[nodiscard]] constexpr ByteLane caseFolded() const {
    return ByteLane(static_cast<unsigned char>(byte_ | 0x20U));
  }
  constexpr ByteLane operator|(ByteLane other) const {
    return ByteLane(static_cast<unsigned char>(byte_ | other.byte_));
  }
  [[nodiscard]] constexpr bool bits() const { return byte_ != 0; }

 private:
  static constexpr ByteLane marked(bool passes) {
    return ByteLane(passes ? 0xFF : 0);
  }
  unsigned char byte_;
};

// What a byte can be, for the scans that read one byte at a time.
enum class ByteClass : std::uint8_t { kOther, kWhitespace, kLetter, kDigit };

constexpr std::array<ByteClass, 256> makeByteClasses() {
  std::array<ByteClass, 256> classes{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    const ByteLane c(static_cast<unsigned char>(byte));
    classes[byte] = whitespaceIn(c).bits() ? ByteClass::kWhitespace
                    : lettersIn(c).bits()  ? ByteClass::kLetter
                    : digitsIn(c).bits()   ? ByteClass::kDigit
                                           : ByteClass::kOther;
  }
  return classes;
}

// The class of every byte, the 0 byte's kOther.
inline constexpr std::array<ByteClass, 256> kByteClasses = makeByteClasses();

constexpr bool isWhitespace(unsigned char c) {
  return kByteClasses[c] == ByteClass::kWhitespace;
}

constexpr bool isLetter(unsigned char c) {
  return kByteClasses[c] == ByteClass::kLetter;
}

constexpr bool isDigit(unsigned char c) {
  return kByteClasses[c] == ByteClass::kDigit;
}

constexpr unsigned char byteOf(char c) { return static_cast<unsigned char>(c); }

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
      kinds[byteOf(spelling[0])] = kind;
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

// True when every spelling of two bytes but a reserved word's is = or !
// followed by =: the only tokens of two bytes that the scanners pair are
// == and !=.
constexpr bool everyPairIsAnEqualsAfterEqualsOrBang() {
  for (std::size_t i = 0; i < token::kKindCount; ++i) {
    const std::string_view spelling =
        token::SpellingOf(static_cast<token::Kind>(i));
    if (spelling.size() == 2 && !isLetter(byteOf(spelling[0])) &&
        ((spelling[0] != '=' && spelling[0] != '!') || spelling[1] != '=')) {
      return false;
    }
  }
  return true;
}

static_assert(everyPairIsAnEqualsAfterEqualsOrBang(),
              "the scanners pair = or ! with the = after it, and nothing else");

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
      kinds[1][byteOf(spelling[0])] = kind;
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

inline constexpr Word kEveryByte = 0x0101010101010101U;
inline constexpr Word kHighBits = 0x8080808080808080U;
inline constexpr std::size_t kWordBytes = sizeof(Word);

// `word` with its bytes in the other order on a big-endian machine, so
// that byte i of memory is in bits 8i to 8i + 7 of the number.
constexpr Word inMemoryOrder(Word word) {
  if constexpr (std::endian::native == std::endian::big) {
    Word swapped = 0;
    for (std::size_t i = 0; i < kWordBytes; ++i) {
      swapped = swapped << 8 | (word >> (8 * i) & 0xFF);
    }
    return swapped;
  }
  return word;
}

// The eight bytes at `at` as a Word, byte i in bits 8i to 8i + 7.
inline Word loadWord(const char* at) {
  Word word = 0;
  std::memcpy(&word, at, sizeof word);
  return inMemoryOrder(word);
}

// Writes the eight bytes of `word` at `at`, byte i from bits 8i to 8i + 7.
inline void storeWord(char* at, Word word) {
  const Word ordered = inMemoryOrder(word);
  std::memcpy(at, &ordered, sizeof ordered);
}

// The index of the lowest bit set. REQUIRES: one is.
constexpr std::size_t firstBit(Word bits) {
  return static_cast<std::size_t>(std::countr_zero(bits));
}

// The index of the highest bit set. REQUIRES: one is.
constexpr std::size_t lastBit(Word bits) {
  return static_cast<std::size_t>(std::bit_width(bits)) - 1;
}

// The reserved words.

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
          slotOf(byteOf(keyword.text[0]), keyword.text.size(), multiplier);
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
      entry.word |= Word{byteOf(keyword.text[i])} << (8 * i);
    }
    slots[slotOf(byteOf(keyword.text[0]), keyword.text.size(),
                 kKeywordMultiplier)] = entry;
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

// The kind change of `word`, a run of letters: kindChangeOf for a word of a
// reserved word's length, 0 for any other.
constexpr std::uint8_t kindChangeOfWord(std::string_view word) {
  if (word.size() < kShortestKeyword || word.size() > kLongestKeyword) {
    return 0;
  }
  Word bytes = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    bytes |= Word{byteOf(word[i])} << (8 * i);
  }
  return kindChangeOf(bytes, word.size());
}

// The plain scanner, one byte at a time, as the rules read: the lexeme
// that begins at or after `at` in `text`, which the lexer returns for a
// text shorter than the shortest read of the block scanner below, and
// which the tests hold the block scanner to.
constexpr Lexeme lexemeAt(std::string_view text, std::size_t at) {
  const auto runEnd = [text](std::size_t from, bool (*belongs)(unsigned char)) {
    while (from < text.size() && belongs(byteOf(text[from]))) {
      ++from;
    }
    return from;
  };
  at = runEnd(at, isWhitespace);
  if (at == text.size()) {
    return {.kind = token::Kind::kEndOfFile, .end = true, .offset = at};
  }
  const unsigned char first = byteOf(text[at]);
  std::size_t end = at + 1;
  std::uint8_t kindChange = 0;
  if (isLetter(first)) {
    end = runEnd(end, isLetter);
    kindChange = kindChangeOfWord(text.substr(at, end - at));
  } else if (isDigit(first)) {
    end = runEnd(end, isDigit);
  } else if ((first == '=' || first == '!') && end < text.size() &&
             text[end] == '=') {
    ++end;
  }
  const std::size_t size = end - at;
  const token::Kind kind = kFirstKinds[size > 1 ? 1 : 0][first];
  return {.kind = static_cast<token::Kind>(static_cast<std::uint8_t>(kind) ^
                                           kindChange),
          .end = false,
          .offset = at,
          .size = size};
}

// Lanes of many bytes read at once, with the tests of ByteLane: bits()
// gives bit i of a test's result for byte i.

// Eight bytes in a Word, which every machine has. A test marks a byte with
// its high bit; no sum below carries from one byte into the next.
class WordLane {
 public:
  static constexpr std::size_t kBytes = kWordBytes;

  static WordLane load(const char* at) { return WordLane(loadWord(at)); }

  constexpr WordLane operator==(unsigned char byte) const {
    const Word differences = bytes_ ^ (kEveryByte * byte);
    return WordLane(~(((differences & ~kHighBits) + ~kHighBits) | differences) &
                    kHighBits);
  }
  // REQUIRES: low <= high < 128.
  [[nodiscard]] constexpr WordLane within(unsigned char low,
                                          unsigned char high) const {
    const Word low7 = bytes_ & ~kHighBits;
    const Word atLeastLow = low7 + kEveryByte * (0x80U - low);
    const Word aboveHigh = low7 + kEveryByte * (0x7FU - high);
    return WordLane(atLeastLow & ~aboveHigh & ~bytes_ & kHighBits);
  }
  [[nodiscard]] constexpr WordLane caseFolded() const {
    return WordLane(bytes_ | kEveryByte * 0x20U);
  }
  constexpr WordLane operator|(WordLane other) const {
    return WordLane(bytes_ | other.bytes_);
  }
  // Each byte's high bit, gathered into the low byte.
  [[nodiscard]] constexpr Word bits() const {
    return ((bytes_ >> 7) * 0x0102040810204080U) >> 56;
  }

  explicit constexpr WordLane(Word bytes) : bytes_(bytes) {}

 private:
  Word bytes_;
};

// VOR_LEXER_WORD_LANES, which vor's own tests define, builds the scanner
// with word lanes where SSE2 lanes would be chosen, so that the lanes of
// every machine are tested on any. A compiler that does not define
// __GNUC__, as g++ and clang do, has no GNU vector types, and gets word
// lanes too.
#if defined(__SSE2__) && defined(__GNUC__) && !defined(VOR_LEXER_WORD_LANES)
// Sixteen bytes in an SSE2 register, which every x86-64 processor has. A
// test marks a byte with all its bits. Written in the GNU vector types of
// g++ and clang, not the intrinsics of <emmintrin.h>, so that a file that
// includes the lexer does not parse that header (docs/performance.md).
class SseLane {
 public:
  static constexpr std::size_t kBytes = 16;

  static SseLane load(const char* at) {
    Bytes bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return SseLane(bytes);
  }

  SseLane operator==(unsigned char byte) const {
    return marked(bytes_ == all(byte));
  }
  // x - low, unsigned, is at most high - low just for x from low to high.
  [[nodiscard]] SseLane within(unsigned char low, unsigned char high) const {
    return marked(bytes_ - all(low) <= all(high - low));
  }
  [[nodiscard]] SseLane caseFolded() const {
    return SseLane(bytes_ | all(0x20));
  }
  SseLane operator|(SseLane other) const {
    return SseLane(bytes_ | other.bytes_);
  }
  // Each byte's high bit, gathered by one PMOVMSKB.
  [[nodiscard]] Word bits() const {
    return static_cast<std::uint32_t>(
        __builtin_ia32_pmovmskb128(__builtin_convertvector(bytes_, Chars)));
  }

 private:
  using Bytes [[gnu::vector_size(16)]] = unsigned char;
  using Chars [[gnu::vector_size(16)]] = char;

  explicit SseLane(Bytes bytes) : bytes_(bytes) {}
  static Bytes all(unsigned byte) {
    return Bytes{} + static_cast<unsigned char>(byte);
  }
  // A compare's result, each byte all ones or all zeros, as bytes.
  template <typename Result>
  static SseLane marked(Result result) {
    return SseLane(__builtin_convertvector(result, Bytes));
  }
  Bytes bytes_;
};

// The widest lane this machine's compiler was asked to use.
using Lane = SseLane;
#else
using Lane = WordLane;
#endif

// The blocks.

// A text of at least this many bytes is read a block at a time: every
// read of a lane that would pass its last byte reads the lane that ends
// there instead. A shorter one is read a byte at a time (lexemeAt).
inline constexpr std::size_t kShortestRead = 16;
static_assert(Lane::kBytes <= kShortestRead);

// The bytes of a block that the scanner tells apart, a bit for each.
struct BlockClasses {
  Word whitespace = 0;
  Word letters = 0;
  Word digits = 0;
  Word equals = 0;
  Word bangs = 0;
};

// Adds to `classes` the classes of the bytes of the lane at `from`, the
// i-th of its block, those past the first `skip` bytes.
template <typename Lane>
[[gnu::always_inline]] inline void addLane(BlockClasses& classes,
                                           const char* from, std::size_t i,
                                           std::size_t skip) {
  const Lane bytes = Lane::load(from);
  const auto bitsOf = [i, skip](Lane marked) {
    return marked.bits() >> skip << (i * Lane::kBytes);
  };
  classes.whitespace |= bitsOf(whitespaceIn(bytes));
  classes.letters |= bitsOf(lettersIn(bytes));
  classes.digits |= bitsOf(digitsIn(bytes));
  classes.equals |= bitsOf(bytes == '=');
  classes.bangs |= bitsOf(bytes == '!');
}

// The classes of the block of `text` from `at`, a lane at a time; bytes
// past the text's end are in none. A block that the text fills is read
// lane by lane. In the text's last block, a lane that would pass the
// text's end is read as the lane that ends at its last byte, its bits
// shifted into place, and a lane past the end is not read, so no read
// passes that byte. Inlined always into classifyBlock, its one caller, so
// that the classes of its lanes stay in registers.
// REQUIRES: at < text.size() and text.size() >= Lane::kBytes.
template <typename Lane>
[[gnu::always_inline]] inline BlockClasses classify(std::string_view text,
                                                    std::size_t at) {
  constexpr std::size_t kLanes = kBlockBytes / Lane::kBytes;
  BlockClasses classes;
  if (text.size() - at >= kBlockBytes) {
    for (std::size_t i = 0; i < kLanes; ++i) {
      addLane<Lane>(classes, text.data() + at + i * Lane::kBytes, i, 0);
    }
    return classes;
  }
  for (std::size_t i = 0; i < kLanes && at + i * Lane::kBytes < text.size();
       ++i) {
    const std::size_t offset = at + i * Lane::kBytes;
    const std::size_t from = std::min(offset, text.size() - Lane::kBytes);
    addLane<Lane>(classes, text.data() + from, i, offset - from);
  }
  return classes;
}

// Of the bytes of a block, those that a byte of `marks` precedes, the first
// by `before`, what the previous block's last byte was.
constexpr Word precededBy(Word marks, bool before) {
  return marks << 1 | static_cast<Word>(before);
}

// Of the bytes of a block, those that a byte of `marks` follows, the last
// by `after`, what the next block's first byte is.
constexpr Word followedBy(Word marks, bool after) {
  return marks >> 1 | static_cast<Word>(after) << (kBlockBytes - 1);
}

constexpr bool lastOf(Word marks) { return (marks >> (kBlockBytes - 1)) != 0; }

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

// Which bytes of a block begin a token and which end one, and what the
// next block needs to know of its last byte.
struct BlockBounds {
  Word starts = 0;
  Word ends = 0;
  Word letters = 0;
  Carry carry;
};

// The bounds of the tokens of a block of `classes`, after a block whose
// last byte `before` tells of, and before the byte `after`. A byte that is
// not white space begins a token unless it goes on a run of letters or of
// digits, or is the = of == or !=; it ends one unless the next byte goes
// on its run, or it is the first byte of == or !=. The first byte of a
// block is no pair's first when it is a pair's =.
inline BlockBounds boundsOf(const BlockClasses& classes, Carry before,
                            unsigned char after) {
  const Word letters = classes.letters;
  const Word digits = classes.digits;
  const Word pairs = pairFirsts((classes.equals | classes.bangs) &
                                followedBy(classes.equals, after == '=') &
                                ~static_cast<Word>(before.pairFirst));
  const Word goesOn = (letters & followedBy(letters, isLetter(after))) |
                      (digits & followedBy(digits, isDigit(after))) | pairs;
  const Word wentOn = (letters & precededBy(letters, before.letter)) |
                      (digits & precededBy(digits, before.digit)) |
                      precededBy(pairs, before.pairFirst);
  return {.starts = ~classes.whitespace & ~wentOn,
          .ends = ~classes.whitespace & ~goesOn,
          .letters = letters,
          .carry = {.letter = lastOf(letters),
                    .digit = lastOf(digits),
                    .pairFirst = lastOf(pairs)}};
}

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

// The eight bytes of `text` from `offset`, those past its end read as 0:
// near the end, the eight that end at its last byte, shifted into place,
// with no branch on where `offset` lies.
// REQUIRES: offset < text.size() and text.size() >= kWordBytes.
inline Word wordAt(std::string_view text, std::size_t offset) {
  const std::size_t from = std::min(offset, text.size() - kWordBytes);
  return loadWord(text.data() + from) >> (8 * (offset - from));
}

// Writes in `kindChanges` the kind change of every reserved word that
// begins in the block of `bounds` at `at` in `text`, and 0 for every other
// byte. Only a word of a reserved word's length is looked up: one whose
// next byte is a letter, so that the first end after it is its own. A
// word still open at the block's end, with no end after it, is told from
// a reserved word when it ends.
inline void markReservedWords(
    const BlockBounds& bounds, std::string_view text, std::size_t at,
    std::array<std::uint8_t, kBlockBytes>& kindChanges) {
  // Cleared a word at a time, not by a call (docs/performance.md).
  for (std::size_t i = 0; i < kBlockBytes; i += kWordBytes) {
    const Word none = 0;
    std::memcpy(&kindChanges[i], &none, sizeof none);
  }
  for (Word words = bounds.starts & bounds.letters & bounds.letters >> 1 &
                    reservedLengths(bounds.ends);
       words != 0; words &= words - 1) {
    const std::size_t bit = firstBit(words);
    const std::size_t size = firstBit(bounds.ends >> bit) + 1;
    kindChanges[bit] = kindChangeOf(wordAt(text, at + bit), size);
  }
}

// The token literals.

// The literal of the ILLEGAL token of each byte, as putCharacter writes
// it: its two bytes, and whether the literal takes both (so that its
// length is plainly 1 or 2).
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

// The literal of an ILLEGAL token: its byte as one character, of one byte
// or two, made with no branch on which: its two bytes, read from a table,
// copied and cut to its length (docs/performance.md).
[[gnu::flatten]] inline std::string characterOf(unsigned char byte) {
  const Character& character = kCharacters[byte];
  std::string literal(character.bytes.data(), character.bytes.size());
  literal.erase(character.twoBytes ? 2 : 1);
  return literal;
}

// The literal of the token of `size` bytes, from two to eight, at
// `offset` in `text`: eight bytes read as one (wordAt, in a text that has
// them) and cut to its length, so that no copy of a length known only at
// run time is called and no branch asks how near the end the token lies
// (docs/performance.md).
[[gnu::flatten]] inline std::string shortLiteral(std::string_view text,
                                                 std::size_t offset,
                                                 std::size_t size) {
  std::array<char, kWordBytes> bytes{};
  if (text.size() >= kWordBytes) [[likely]] {
    storeWord(bytes.data(), wordAt(text, offset));
  } else {
    std::memcpy(bytes.data(), text.data() + offset, text.size() - offset);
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

// assign reuses the string's storage, and copies a view of itself aright.
inline void Lexer::Reset(std::string_view text) {
  input_.assign(text);
  detail::keepOnTheHeap(input_);
  readFrom(input_.data(), input_.size());
}

// Pointers to different arrays are compared as numbers, which the language
// orders where < on the pointers themselves is left unspecified.
inline void Lexer::Reset(std::in_place_t /*in_place*/, std::string_view text) {
  const auto at = reinterpret_cast<std::uintptr_t>(text.data());
  const auto own = reinterpret_cast<std::uintptr_t>(input_.data());
  if (!text.empty() && at >= own && at < own + input_.size()) {
    Reset(text);
    return;
  }
  input_.clear();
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

// Of the tokens returned from the block, the last ends just before the
// cursor; before the first is returned, the cursor is where it was.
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
  block_.carry = {};
}

// The bits left are bits found, and the lowest start left lies at or
// before the lowest end left.
inline bool detail::Block::holds() const {
  return (starts & ~foundStarts) == 0 && (ends & ~foundEnds) == 0 &&
         (ends == 0 || (starts != 0 && firstBit(starts) <= firstBit(ends)));
}

// A short text is read a byte at a time; the lexer stands where the
// lexeme leaves it.
inline Lexeme Lexer::nextOfShortText() {
  const Lexeme lexeme = detail::lexemeAt(Text(), cursor_);
  tokenOffset_ = lexeme.offset;
  cursor_ = lexeme.offset + lexeme.size;
  return lexeme;
}

// The next token that ends in the block, by its start and its end, the
// lowest bits left: its kind is its first byte's, changed for a reserved
// word as found with the block, with no branch on which it is. By the
// block's invariant the lowest start lies at or before the lowest end, so
// it is the lowest bit of the two together, a word that is not 0 while an
// end is left (docs/performance.md says why).
inline Lexeme Lexer::nextOfBlock() {
  token::detail::check(block_.holds(), "vor::lexer::Lexer",
                       "the block's bits left are a start for each end");
  const std::size_t startBit = detail::firstBit(block_.starts | block_.ends);
  const std::size_t endBit = detail::firstBit(block_.ends);
  block_.starts &= block_.starts - 1;
  block_.ends &= block_.ends - 1;
  const std::size_t start = block_.base + startBit;
  const std::size_t size = endBit - startBit + 1;
  const token::Kind first =
      detail::kFirstKinds[size > 1 ? 1 : 0][detail::byteOf(bytes_[start])];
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

// Classifies the block from where the last one ended: its tokens' bounds,
// what it leaves the next block, and its reserved words.
inline void Lexer::classifyBlock() {
  const std::size_t at = block_.scanned;
  const std::size_t left = size_ - at;
  const unsigned char after =
      left > detail::kBlockBytes
          ? detail::byteOf(bytes_[at + detail::kBlockBytes])
          : 0;
  detail::BlockBounds bounds = detail::boundsOf(
      detail::classify<detail::Lane>(Text(), at), block_.carry, after);
  if (left < detail::kBlockBytes) {
    const detail::Word inText = (detail::Word{1} << left) - 1;
    bounds.starts &= inText;
    bounds.ends &= inText;
  }
  block_.base = at;
  block_.scanned = at + detail::kBlockBytes;
  block_.carry = bounds.carry;
  block_.starts = bounds.starts;
  block_.ends = bounds.ends;
  block_.foundStarts = bounds.starts;
  block_.foundEnds = bounds.ends;
  detail::markReservedWords(bounds, Text(), at, block_.kindChanges);
}

// The token begun in an earlier block, which the block just classified
// ends: its end is the block's first. REQUIRES: the block has an end.
inline Lexeme Lexer::finishOpenToken() {
  const std::size_t start = block_.openStart;
  const std::size_t end = block_.base + detail::firstBit(block_.ends);
  block_.ends &= block_.ends - 1;
  block_.open = false;
  const std::size_t size = end - start + 1;
  return {.kind = detail::kindOf(detail::wordAt(Text(), start), size),
          .end = false,
          .offset = start,
          .size = size};
}

// Classifies blocks from where the last one ended until one ends a token,
// and returns that token, or the EOF of the end after the text's last
// block. A start left past the block's last end begins a token that goes
// on into the next. One function, out of the callers' loops, so that
// nothing of it waits on the compiler's choice to inline, and beginning on
// a boundary of 64 bytes, so that where its loops lie against the
// processor's fetch blocks does not change with what the caller's file
// holds (docs/performance.md).
[[gnu::noinline, gnu::aligned(64)]] inline Lexeme Lexer::nextOfNewBlock() {
  for (;;) {
    if (block_.starts != 0) {
      block_.open = true;
      block_.openStart = block_.base + detail::firstBit(block_.starts);
      block_.starts = 0;
    }
    // The text's last byte ends its token, so none is open past it.
    if (block_.scanned >= size_) {
      return endOfText();
    }
    classifyBlock();
    if (block_.ends != 0) {
      return block_.open ? finishOpenToken() : nextOfBlock();
    }
  }
}

// Each token is found from the bounds of its block (docs/performance.md),
// but for a short text, which is read a byte at a time, so that a line of
// a few bytes costs no block. The EOF of the end is told before the call
// for a new block, so that a text of one block, such as a line, makes no
// call for its EOF alone. The lexeme of a new block is copied field by
// field, so that a caller's loop holds it as it holds one found from the
// bits, not in the memory the call returns it in (docs/performance.md).
[[gnu::always_inline]] inline Lexeme Lexer::nextLexeme() {
  if (block_.ends != 0) [[likely]] {
    return nextOfBlock();
  }
  if (size_ < detail::kShortestRead) {
    return nextOfShortText();
  }
  if (block_.scanned >= size_) {
    return endOfText();
  }
  const Lexeme found = nextOfNewBlock();
  return {.kind = found.kind,
          .end = found.end,
          .offset = found.offset,
          .size = found.size};
}

// The caller's compiler chooses whether to inline NextLexeme into its
// loop; NextToken and a range's step take its body always.
inline Lexeme Lexer::NextLexeme() { return nextLexeme(); }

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

// The bytes of `lexeme` that lie within the text; `call` names the call
// made, for the check.
inline detail::Span Lexer::spanOf(const Lexeme& lexeme,
                                  const char* call) const {
  return fits(lexeme)
             ? detail::Span{.offset = lexeme.offset, .size = lexeme.size}
             : spanWithin(lexeme, call);
}

inline std::string_view Lexer::textOf(const Lexeme& lexeme,
                                      const char* call) const {
  const detail::Span span = spanOf(lexeme, call);
  return {bytes_ + span.offset, span.size};
}

inline std::string_view Lexer::TextOf(const Lexeme& lexeme) const {
  return textOf(lexeme, "vor::lexer::Lexer::TextOf");
}

// A lexeme made by hand may cover a byte from 128 up alone with another
// kind than ILLEGAL, which the scan never does: its literal is then that
// byte, its text.
inline token::Token Lexer::tokenOfAny(const Lexeme& lexeme,
                                      const char* call) const {
  const detail::Span span = spanOf(lexeme, call);
  const auto index = static_cast<std::size_t>(lexeme.kind);
  token::detail::require(index < token::kKindCount, call,
                         "a lexeme whose kind is one of Kind's enumerators");
  const token::TokenType type =
      token::kTypes[index < token::kKindCount ? index : 0];
  if (span.size == 1 && lexeme.kind != token::Kind::kIllegal &&
      lexeme.kind != token::Kind::kEndOfFile) {
    return {type, std::string(1, bytes_[span.offset])};
  }
  token::detail::require(
      span.size != 0 || lexeme.kind == token::Kind::kEndOfFile, call,
      "a lexeme of at least one byte, but for an EOF");
  return tokenOf({.kind = lexeme.kind,
                  .end = lexeme.end,
                  .offset = span.offset,
                  .size = span.size},
                 type);
}

inline token::Token Lexer::TokenOf(const Lexeme& lexeme) const {
  return tokenOfAny(lexeme, "vor::lexer::Lexer::TokenOf");
}

// The token of a lexeme that fits, whose kind's type string is `type`, and
// which covers a byte from 128 up alone only when it is ILLEGAL, as every
// lexeme of the scan does. The literal of one byte (its byte as one
// character, as Token says) and one of two to eight bytes are each made
// apart, with no branch on their bytes (docs/performance.md).
inline token::Token Lexer::tokenOf(const Lexeme& lexeme,
                                   token::TokenType type) const {
  if (lexeme.kind == token::Kind::kEndOfFile) {
    return {token::kEndOfFile, {}};  // the end, or a 0 byte inside the text
  }
  const char* const bytes = bytes_ + lexeme.offset;
  if (lexeme.size == 1) {
    return {type, detail::characterOf(detail::byteOf(*bytes))};
  }
  if (lexeme.size - 2 < detail::kWordBytes - 1) {
    return {type, detail::shortLiteral(Text(), lexeme.offset, lexeme.size)};
  }
  return {type, std::string(bytes, lexeme.size)};
}

// A lexeme fresh from the scan, as NextLexeme returns it, fits the text
// and has one of Kind's kinds, so its token needs no test of either. The
// scan is NextLexeme's body, inlined always, so that no call and no lexeme
// in memory stand between a token and its literal (docs/performance.md).
inline token::Token Lexer::NextToken() {
  const Lexeme lexeme = nextLexeme();
  return tokenOf(lexeme, token::kTypes[static_cast<std::size_t>(lexeme.kind)]);
}

// The range's lexer, and whether its walk has begun, in one block on the
// heap that moving the range does not move.
struct Lexemes::State {
  Lexer lexer;
  bool started = false;
};

// The step takes NextLexeme's body, inlined always, as NextToken does, so
// that a range-for's loop holds each lexeme as a NextLexeme loop does
// (docs/performance.md).
inline Lexemes::iterator& Lexemes::iterator::operator++() {
  current_ = state_->lexer.nextLexeme();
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

inline Lexemes::Lexemes(std::in_place_t in_place, std::string_view text)
    : Lexemes(Lexer(in_place, text)) {}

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

// A range moved from answers as a lexer over the empty text, one for every
// such range: it is never changed.
inline const Lexer& Lexemes::lexer() const {
  static const Lexer kEmpty;
  return state_ ? state_->lexer : kEmpty;
}

inline std::string_view Lexemes::Text() const { return lexer().Text(); }

inline const std::string& Lexemes::input() const { return lexer().input(); }

inline std::string_view Lexemes::TextOf(const Lexeme& lexeme) const {
  return lexer().textOf(lexeme, "vor::lexer::Lexemes::TextOf");
}

inline token::Token Lexemes::TokenOf(const Lexeme& lexeme) const {
  return lexer().tokenOfAny(lexeme, "vor::lexer::Lexemes::TokenOf");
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

inline std::size_t LineIndex::LineEnd(std::size_t line) const {
  const bool exists = line >= 1 && line <= starts_.size();
  token::detail::require(exists, "vor::lexer::LineIndex::LineEnd",
                         "1 <= line <= LineCount()");
  return exists && line < starts_.size() ? starts_[line] - 1 : size_;
}

inline std::size_t LineIndex::LineStart(std::size_t line) const {
  const bool exists = line >= 1 && line <= starts_.size();
  token::detail::require(exists, "vor::lexer::LineIndex::LineStart",
                         "1 <= line <= LineCount()");
  return exists ? starts_[line - 1] : size_;
}

}  // namespace vor::lexer

#endif  // C++20
