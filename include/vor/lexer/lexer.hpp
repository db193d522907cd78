// The lexer turns one text into tokens on demand. It works on single bytes
// and never decodes UTF-8; it never fails: a byte that begins no token
// comes out as an ILLEGAL token, and the end of the text as EOF. It does
// no I/O and keeps no state outside each Lexer, so lexers in different
// threads are independent. The token rules are the vor program's, in its
// manual page vor(1) (vor.1.in in the sources; libvor-dev installs it as
// /usr/share/doc/libvor-dev/vor.1.gz).
//
// This header is the reference of every name it declares: what each
// promises is said once, beside its declaration. Names in a namespace
// `detail` are not public. docs/library.md is the guide to using them.
#pragma once

#if __cplusplus < 202002L
#error "vor's headers need C++20 or later: compile with -std=c++20"
#else

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "vor/token/token.hpp"

namespace vor::lexer {
namespace detail {
struct Span;

// A std::string that is no lvalue, so a temporary one: what a lexer in
// place may not read, as it would be gone before the lexer reads it.
template <typename String>
concept StringRvalue =
    std::is_same_v<std::remove_cvref_t<String>, std::string> &&
    !std::is_lvalue_reference_v<String>;
}  // namespace detail

// One token as a parser holds it: its kind, where it is, how long it is,
// and whether it is the end of the text. It makes no string and owns
// nothing; Lexer::TextOf gives its bytes and Lexer::TokenOf its Token.
//
// `offset` is the index in the text of the token's first byte. `size` is
// the number of bytes of the text it covers: a word's or a number's
// length, 2 for == and !=, 1 for every other operator, delimiter and
// ILLEGAL byte (a byte from 128 up included, whose Token literal is two
// bytes), 1 for the EOF of a 0 byte inside the text (the byte it steps
// over) and 0 for the EOF of the end. So the lexemes up to the end cover
// the text's bytes that are not white space, each once, in order.
//
// `end` is true for the EOF of the end of the text alone, whose offset is
// the text's length; an EOF at a 0 byte inside the text is no end, so a
// text cut short by a 0 byte is told from a whole one by the lexeme
// itself, however far the lexer has read ahead.
//
// A default Lexeme, {Kind::kIllegal, false, 0, 0}, is one that no lexer
// makes (an ILLEGAL lexeme covers one byte): a parser's "nothing read yet".
// Compared field by field.
struct Lexeme {
  token::Kind kind = token::Kind::kIllegal;
  bool end = false;
  std::size_t offset = 0;
  std::size_t size = 0;

  friend bool operator==(const Lexeme&, const Lexeme&) = default;
};

static_assert(std::is_trivially_copyable_v<Lexeme>,
              "a Lexeme is copied as its bytes");
static_assert(sizeof(Lexeme) <= 24, "a Lexeme fits in three words");

namespace detail {

// Eight bytes of a text read as one number, byte i of them in bits 8i to
// 8i + 7 whatever the machine's byte order; and, in a block, one bit for
// each byte.
using Word = std::uint64_t;

// The scanner classifies the text a block of 64 bytes at a time.
inline constexpr std::size_t kBlockBytes = 64;

// What a block's last byte tells the next block's first: whether it is a
// letter or a digit, whose run may go on, and whether it is the first byte
// of a == or != whose = comes next.
struct Carry {
  bool letter = false;
  bool digit = false;
  bool pairFirst = false;
};

// The block the lexer reads from: the tokens that end in the block
// classified last and have not been returned yet, and what the next block
// needs to know of the bytes before it.
//
// Its invariant, which lexer_inline.hpp states as holds(): the tokens
// returned from the block are those found in it and no longer left (a bit
// of foundStarts or foundEnds that starts or ends has lost), and the
// lowest start left lies at or before the lowest end left, so that the
// n-th start left goes with the n-th end left. A start past the last end
// begins a token that goes on into the next block.
struct Block {
  // A bit for each byte of the block that begins, and for each that ends,
  // a token not yet returned. The two lie apart (docs/performance.md says
  // why).
  Word starts = 0;
  // The offset of the block's first byte.
  std::size_t base = 0;
  Word ends = 0;
  // Every start and every end found in the block, returned or not, so
  // that where the lexer stands is found from them, not written on every
  // call.
  Word foundStarts = 0;
  Word foundEnds = 0;
  // The offset of the next block's first byte.
  std::size_t scanned = 0;
  // A token begun in an earlier block and not ended there: its offset,
  // kept once it is returned.
  std::size_t openStart = 0;
  bool open = false;
  Carry carry;
  // For each byte of the block that begins a reserved word, the bits that
  // tell its kind from IDENT (the two kinds' values XORed); 0 for every
  // other byte.
  std::array<std::uint8_t, kBlockBytes> kindChanges{};

  [[nodiscard]] bool holds() const;
};

}  // namespace detail

// The scanning state over one text, which the lexer owns and alone
// changes. While bytes remain, ch() is the byte of Text() at pos() and
// nextPos() is pos() + 1. Past the last byte, pos() stays on it,
// nextPos() stays at the text's length and ch() is 0 (for an empty text:
// 0, 1 and 0).
//
// Every way of making a Lexer leaves it on the first byte of its text.
// The owning ways keep the text as the lexer's own: a std::string is taken
// over, with its storage; a view or a C string is copied, as a copied
// lexer copies its text. That text is always kept in storage of its own on
// the heap: a text short enough to live inside a std::string object is
// given some, which allocates once. So moving a lexer moves none of its
// bytes, and the views TextOf gives stay valid across moves, in a growing
// std::vector of lexers too. A lexer in place (std::in_place) reads the
// caller's bytes where they lie and copies none of them; it and its copies
// give views into the caller's buffer, valid as long as that buffer. A
// copy of a lexer has its place too, and goes on as the original would. A
// lexer moved from, by construction or by assignment, or emptied by
// TakeInput, is in every way a default one, over the empty text, wherever
// it stood: every further call returns EOF and reads nothing. Moving never
// throws.
//
// The lexer reads ahead of the lexeme it returns, a block of 64 bytes at a
// time, and keeps the bounds of the tokens found there; it never reads a
// byte outside its text: where a read of several bytes would pass the
// last one, it reads those that end there instead. Nothing outside the
// lexer may change the bytes it reads.
class Lexer {
 public:
  // A lexer over the empty text.
  Lexer() = default;
  // A lexer on the first byte of `text`, which it takes over (as New).
  explicit Lexer(std::string text);
  // A lexer on the first byte of a copy of exactly the bytes of `text`,
  // 0 bytes included: a view into a larger buffer gives only its own bytes.
  explicit Lexer(std::string_view text);
  // A lexer on the first byte of a copy of the 0-terminated `text`.
  // REQUIRES: `text` is not null (checked); a null one gives the empty
  // text.
  explicit Lexer(const char* text);
  // A lexer on the first byte of `text`, read where it lies, with no copy:
  // the caller's buffer must outlive the lexer and its copies, and hold the
  // same bytes while any of them reads it. For a text already in memory,
  // such as a file read whole or mapped, it saves the copy that
  // Lexer(std::string_view) makes. input() is then empty; Text() views the
  // caller's bytes.
  Lexer(std::in_place_t in_place, std::string_view text);
  // Refused at compile time: a temporary string would be freed before the
  // lexer reads it. Make the lexer own it (Lexer(std::move(text))), or keep
  // the string alive and read it in place.
  template <detail::StringRvalue TemporaryString>
  Lexer(std::in_place_t, TemporaryString&&) = delete;  // freed before read

  Lexer(const Lexer& other);
  Lexer& operator=(const Lexer& other);
  Lexer(Lexer&& other) noexcept;
  Lexer& operator=(Lexer&& other) noexcept;
  ~Lexer() = default;

  // Returns the next lexeme and moves past it. It makes no string and
  // allocates nothing. At the end of the text every call returns the EOF
  // of the end (`end` true, size 0). A 0 byte inside the text gives an EOF
  // that is no end, and is stepped over, so a further call goes on with
  // the bytes after it.
  Lexeme NextLexeme();

  // Returns TokenOf(NextLexeme()): the next token, with its type and its
  // literal, and moves past it. A loop that stops at the first EOF stops
  // at a 0 byte inside the text too (as the vor program does). It
  // allocates only for a literal too long to live inside the std::string
  // itself (over 15 bytes with libstdc++, 22 with libc++).
  token::Token NextToken();

  // The bytes of the text that `lexeme` covers: Text().substr(offset,
  // size). The view of an owned text lives as long as the text's storage:
  // until the lexer that holds it (this one, or one it was moved to) is
  // destroyed, assigned to or reset, or hands it back with TakeInput. The
  // view of a lexer in place lives as long as the caller's buffer.
  // REQUIRES: `lexeme` lies within the text (offset + size <= the text's
  // length; checked), as every lexeme that this lexer made from its current
  // text does. It never reads outside the text: a lexeme that lies partly
  // or wholly beyond it gives only the bytes that lie within.
  [[nodiscard]] std::string_view TextOf(const Lexeme& lexeme) const;

  // The Token of `lexeme`: its type string, and its literal, which is its
  // text but for an ILLEGAL byte from 128 up and for EOF, as Token's
  // `Literal` says.
  // REQUIRES: `lexeme` is one that this lexer could make from its current
  // text: it lies within the text, and it covers no byte only when it is
  // an EOF (both checked). It never reads outside the text: a lexeme that
  // breaks this gives a token of the bytes TextOf gives, so the default
  // Lexeme gives {ILLEGAL, ""}.
  [[nodiscard]] token::Token TokenOf(const Lexeme& lexeme) const;

  // The offset of the lexeme (or token) returned last: the text's length
  // after the EOF of the end, 0 before the first call.
  [[nodiscard]] std::size_t TokenOffset() const;

  // Points the lexer at the first byte of `text`, in every way a lexer
  // made from it (Lexer(std::string_view)): a copy of exactly its bytes,
  // kept in the storage of the text the lexer owned, which allocates only
  // when that storage is too small. So one lexer can lex line after line
  // with no allocation once its storage holds the longest. The lexemes and
  // views of the text before are stale.
  void Reset(std::string_view text);
  // Points the lexer at the first byte of `text`, read where it lies, in
  // every way a lexer made by Lexer(std::in_place, text). The lexemes and
  // views of the text before are stale. A view of the lexer's own text,
  // which the reset would overwrite, is copied as Reset(text) copies it.
  void Reset(std::in_place_t in_place, std::string_view text);
  template <detail::StringRvalue TemporaryString>
  void Reset(std::in_place_t, TemporaryString&&) = delete;  // freed before read

  // Hands the text the lexer owns back, its storage included, so that it
  // can be used again, and leaves the lexer as a moved-from one. A lexer in
  // place owns no text: it gives back an empty string, and is left as a
  // moved-from one all the same.
  [[nodiscard]] std::string TakeInput();

  // The bytes it reads: input()'s for a lexer that owns its text, the
  // caller's for one in place. This, not input(), is the text that
  // lexemes are places in: for a LineIndex, or for the bytes around a
  // lexeme.
  [[nodiscard]] std::string_view Text() const { return {bytes_, size_}; }

  // The scanning state, for inspection; none of it can be written. input()
  // is the text the lexer owns, and only that: empty for a lexer in place,
  // whose text is Text().
  [[nodiscard]] const std::string& input() const { return input_; }
  [[nodiscard]] std::int64_t pos() const;
  [[nodiscard]] std::int64_t nextPos() const { return pos() + 1; }
  [[nodiscard]] unsigned char ch() const;

 private:
  void readFrom(const char* bytes, std::size_t size);
  [[nodiscard]] std::size_t cursor() const;
  void settle();
  void forgetBlock();
  [[nodiscard]] Lexeme nextOfShortText();
  [[nodiscard]] Lexeme nextOfBlock();
  [[nodiscard]] Lexeme nextOfNewBlock();
  // NextLexeme's body, which NextToken and a range's step inline always.
  [[nodiscard]] Lexeme nextLexeme();
  void classifyBlock();
  [[nodiscard]] Lexeme finishOpenToken();
  [[nodiscard]] Lexeme endOfText();
  void becomeEmpty();
  [[nodiscard]] bool fits(const Lexeme& lexeme) const;
  [[nodiscard]] detail::Span spanWithin(const Lexeme& lexeme,
                                        const char* call) const;
  [[nodiscard]] detail::Span spanOf(const Lexeme& lexeme,
                                    const char* call) const;
  [[nodiscard]] std::string_view textOf(const Lexeme& lexeme,
                                        const char* call) const;
  [[nodiscard]] token::Token tokenOfAny(const Lexeme& lexeme,
                                        const char* call) const;
  [[nodiscard]] token::Token tokenOf(const Lexeme& lexeme,
                                     token::TokenType type) const;
  // The lexeme returned last, read again: what a second Lexemes::begin()
  // stands on.
  [[nodiscard]] Lexeme lastLexeme();
  friend class Lexemes;

  // The text it owns; empty for a lexer in place.
  std::string input_;
  // The bytes it reads: input_'s, or the caller's for a lexer in place.
  const char* bytes_ = "";
  std::size_t size_ = 0;
  // For a short text, and before a block's first lexeme is returned: the
  // offset of the lexeme returned last, and the index of the byte after it
  // (the text's length once every byte has been consumed). Over a block,
  // TokenOffset() and cursor() are found from its bits, so a call writes
  // neither.
  // pos(), nextPos() and ch() are made from cursor(), so a 0 that is the
  // text's last byte, with the lexer still on it, is told from the end by
  // this index alone. The two lie apart, with the block between them
  // (docs/performance.md says why).
  std::size_t tokenOffset_ = 0;
  detail::Block block_;
  std::size_t cursor_ = 0;
};

// Returns a lexer on the first byte of `text`, which it takes over.
Lexer New(std::string text);

// The lexemes of one text as an input range: every lexeme up to the end of
// the text, the EOF of a 0 byte inside it included, the EOF of the end
// not. Each is yielded by value (the iterator's reference type is Lexeme).
// It holds its lexer, and so its text, so
//
//   for (const Lexeme lexeme : Lexemes(ReadText())) { ... }
//
// is safe over a temporary; Text(), input(), TextOf, TokenOf and TakeInput
// are its lexer's. Like any input range it is walked once: begin() reads
// the first lexeme, and a second begin() goes on where the first iterator
// stands.
//
// A range is a handle of one pointer to its lexer, which it makes on the
// heap: one allocation, and one more for a text it copies or takes over
// that is short enough to live inside a std::string object (as a Lexer
// gives it storage of its own). So its iterators, and the views TextOf
// gives, survive moving the range, in a growing std::vector of ranges too:
// they go on with the range moved to. An iterator may be used as long as
// that range is neither destroyed nor assigned to. A copy of a range has a
// lexer of its own, where the original's stands, and walks on by itself. A
// range moved from, or emptied by TakeInput, is one over the empty text.
class Lexemes {
  struct State;

 public:
  class iterator {
   public:
    using value_type = Lexeme;
    using reference = Lexeme;
    using difference_type = std::ptrdiff_t;
    using iterator_concept = std::input_iterator_tag;

    iterator() = default;
    Lexeme operator*() const { return current_; }
    iterator& operator++();
    void operator++(int) { ++*this; }
    friend bool operator==(const iterator& it,
                           std::default_sentinel_t /*end*/) {
      return it.current_.end;
    }

   private:
    friend class Lexemes;
    iterator(State* state, Lexeme current) : state_(state), current_(current) {}
    State* state_ = nullptr;
    // The lexeme it stands on, kept here, not in the range, so that a
    // range-for holds it as a local of its loop (docs/performance.md).
    Lexeme current_{.kind = token::Kind::kEndOfFile, .end = true};
  };

  // The range of the lexer that the same arguments make.
  explicit Lexemes(std::string text);
  explicit Lexemes(std::string_view text);
  explicit Lexemes(const char* text);
  // Over `text`, read where it lies, as Lexer(std::in_place, text) reads
  // it: the caller's buffer must outlive the range and its copies.
  Lexemes(std::in_place_t in_place, std::string_view text);
  template <detail::StringRvalue TemporaryString>
  Lexemes(std::in_place_t, TemporaryString&&) = delete;  // freed before read

  Lexemes(const Lexemes& other);
  Lexemes& operator=(const Lexemes& other);
  Lexemes(Lexemes&& other) noexcept = default;
  Lexemes& operator=(Lexemes&& other) noexcept = default;
  ~Lexemes();

  iterator begin();
  [[nodiscard]] static std::default_sentinel_t end() { return {}; }

  [[nodiscard]] std::string_view Text() const;
  [[nodiscard]] const std::string& input() const;
  [[nodiscard]] std::string_view TextOf(const Lexeme& lexeme) const;
  [[nodiscard]] token::Token TokenOf(const Lexeme& lexeme) const;

  // Hands the text back as Lexer::TakeInput does, and leaves the range as
  // one made from the empty text.
  [[nodiscard]] std::string TakeInput();

 private:
  explicit Lexemes(Lexer lexer);
  [[nodiscard]] const Lexer& lexer() const;

  std::unique_ptr<State> state_;
};

// A place in a text, as an error message gives it: both counted from 1.
struct Place {
  std::size_t line = 1;
  std::size_t column = 1;

  friend bool operator==(const Place&, const Place&) = default;
};

// Returns the place of the byte at `offset` in `text`. A line ends at a
// line feed, which belongs to the line it ends: PlaceOf("ab\ncd", 2) is
// 1:3, and 3 is 2:1. Columns count bytes, so a carriage return is a byte
// of its line and a letter of two bytes in UTF-8 counts two. `offset ==
// text.size()` is the place after the last byte (an end lexeme's). It
// reads the text from its start on every call: for the places of many
// offsets of one text, a LineIndex finds each by a binary search.
// REQUIRES: offset <= text.size() (checked); a larger one gives the place
// after the last byte.
constexpr Place PlaceOf(std::string_view text, std::size_t offset) {
  token::detail::require(offset <= text.size(), "vor::lexer::PlaceOf",
                         "offset <= text.size()");
  const std::size_t last = offset <= text.size() ? offset : text.size();
  Place place;
  for (std::size_t i = 0; i < last; ++i) {
    if (text[i] == '\n') {
      ++place.line;
      place.column = 1;
    } else {
      ++place.column;
    }
  }
  return place;
}

// The starts of the lines of one text, found once, so that the place of
// any offset is a binary search, over the lines that meet the offset's
// block of 256 bytes: what a parser that reports places wants for every
// lexeme. Made in one pass over the text, it holds one number per line and
// one per 256 bytes, and no view of the text.
class LineIndex {
 public:
  // The index of the empty text: one line.
  LineIndex() = default;
  // Reads `text` once.
  explicit LineIndex(std::string_view text);

  // Returns PlaceOf(text, offset) for the text the index was made from.
  // REQUIRES: offset <= the text's length (checked); a larger one gives the
  // place after the last byte.
  [[nodiscard]] Place PlaceOf(std::size_t offset) const;

  // The number of lines: one more than the text's line feeds.
  [[nodiscard]] std::size_t LineCount() const { return starts_.size(); }

  // The offset of the first byte of line `line` (counted from 1).
  // REQUIRES: 1 <= line <= LineCount() (checked); another gives the text's
  // length.
  [[nodiscard]] std::size_t LineStart(std::size_t line) const;

  // The offset just past the last byte of line `line` (counted from 1)
  // but for the line feed that ends it: that line feed's offset, or the
  // text's length for the last line, which none ends. So the bytes of a
  // line without its line feed are those from LineStart(line) to
  // LineEnd(line).
  // REQUIRES: 1 <= line <= LineCount() (checked); another gives the text's
  // length.
  [[nodiscard]] std::size_t LineEnd(std::size_t line) const;

  // The length of the text the index was made from.
  [[nodiscard]] std::size_t size() const { return size_; }

 private:
  static constexpr std::size_t kBlockBytes = 256;

  // Where each line starts.
  std::vector<std::size_t> starts_ = {0};
  // For each block of kBlockBytes bytes, and one past the last, the index
  // in starts_ of the line that holds the block's first byte.
  std::vector<std::size_t> blockLines_ = {0, 0};
  std::size_t size_ = 0;
};

}  // namespace vor::lexer

#include "vor/lexer/lexer_inline.hpp"  // IWYU pragma: export

#endif  // C++20
