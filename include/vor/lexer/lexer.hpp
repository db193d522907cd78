// The lexer turns one text into tokens on demand. It works on single bytes
// and never decodes UTF-8; it never fails: a byte that begins no token comes
// out as an ILLEGAL token, and the end of the text as EOF tokens. It does no
// I/O and keeps no state outside each Lexer, so lexers in different threads
// are independent. The rules of the tokens are those of the vor program's
// manual, vor(1) (vor.1.in in the sources).
//
// Every name here is public and documented in docs/library.md (installed
// with libvor-dev under /usr/share/doc/libvor-dev/); a namespace `detail`
// is not.
#pragma once

#if __cplusplus < 202002L
#error "vor's headers need C++20 or later: compile with -std=c++20"
#else

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "vor/token/token.hpp"

namespace vor::lexer {
namespace detail {
struct Span;
}  // namespace detail

// One token with its kind and its place: what a parser keeps of each token.
// `token` is what NextToken returns, `kind` its Kind (TypeOf(kind) is
// token.Type), and `offset` the index in the text of its first byte, by
// the rule of Lexer::TokenOffset.
struct Lexeme {
  token::Token token;
  token::Kind kind = token::Kind::kIllegal;
  std::size_t offset = 0;

  friend bool operator==(const Lexeme&, const Lexeme&) = default;
};

// The scanning state over one text, which the lexer alone changes. While
// bytes remain, ch() is the byte of input() at pos() and nextPos() is
// pos() + 1. Past the last byte, pos() stays on it, nextPos() stays at the
// text's length and ch() is 0 (for an empty text: 0, 1 and 0).
//
// Every way of making a Lexer leaves it on the first byte of its text,
// which it keeps as its own copy. A Lexer moved from, by construction or
// by assignment, is left as a default one, over the empty text: every
// further call returns EOF.
//
// The scans read the byte after the text's last one, the 0 that a
// std::string keeps there: that 0 ends every run of letters, digits or
// white space, so no scan tests a bound. This is why the Lexer owns its
// text as a std::string, and why nothing outside it may change the text.
class Lexer {
 public:
  // A lexer over the empty text.
  Lexer() = default;
  // A lexer on the first byte of `text`, which it takes over (as New).
  explicit Lexer(std::string text);
  // A lexer on the first byte of a copy of exactly the bytes of `text`:
  // a view into a larger buffer gives only its own bytes.
  explicit Lexer(std::string_view text);
  // A lexer on the first byte of a copy of the 0-terminated `text`.
  // REQUIRES: `text` is not null.
  explicit Lexer(const char* text);

  Lexer(const Lexer&) = default;
  Lexer& operator=(const Lexer&) = default;
  Lexer(Lexer&& other) noexcept;
  Lexer& operator=(Lexer&& other) noexcept;
  ~Lexer() = default;

  // Returns the next token and moves past it. At the end of the text every
  // call returns EOF. A 0 byte inside the text also yields EOF and is then
  // stepped over, so a further call goes on with the bytes after it.
  token::Token NextToken();

  // Returns what NextToken would, with the token's kind and offset, and
  // moves past it.
  Lexeme NextLexeme();

  // True once the lexer has returned the EOF of the end of the text (whose
  // offset is the text's length); an EOF at a 0 byte inside the text
  // leaves it false. False before the first call, and again after a move
  // from the lexer, until the emptied lexer has returned its EOF.
  [[nodiscard]] bool AtEnd() const { return atEnd_; }

  // The index in input() of the first byte of the token that NextToken
  // returned last: for an ILLEGAL byte from 128 up, whose literal is two
  // bytes, that byte's index; for EOF at a 0 byte, that byte's index; for
  // EOF at the end of the text, the text's length. 0 before the first call.
  [[nodiscard]] std::int64_t TokenOffset() const {
    return static_cast<std::int64_t>(tokenOffset_);
  }

  // Hands the text back, so that its storage can be used again, and leaves
  // the lexer as a moved-from one.
  [[nodiscard]] std::string TakeInput();

  // The scanning state, for inspection.
  [[nodiscard]] const std::string& input() const { return input_; }
  [[nodiscard]] std::int64_t pos() const;
  [[nodiscard]] std::int64_t nextPos() const { return pos() + 1; }
  [[nodiscard]] unsigned char ch() const;

 private:
  void nextChar();
  [[nodiscard]] unsigned char peekChar() const;
  void skipWhitespace();
  detail::Span scanToken();
  detail::Span readIdentifier();
  detail::Span readInt();
  detail::Span readTwoBytes(token::Kind kind);
  detail::Span readEndOfFile();
  [[nodiscard]] std::string literalOf(const detail::Span& span) const;
  void becomeEmpty();

  std::string input_;
  // The index of the current byte, or the text's length once every byte
  // has been consumed. The public record (pos, nextPos, ch) is made from
  // it: a 0 that is the text's last byte, with the lexer still on it, is
  // then told apart from the end by this index alone.
  std::size_t cursor_ = 0;
  std::size_t tokenOffset_ = 0;
  bool atEnd_ = false;
};

// Returns a lexer positioned on the first byte of `text`, which it takes over.
Lexer New(std::string text);

// The lexemes of one text, as an input range: every lexeme up to the end
// of the text, an EOF at a 0 byte inside it included, the EOF of the end
// not. It owns its lexer, so
//
//   for (const Lexeme& lexeme : Lexemes(text)) { ... }
//
// is safe over a temporary. Like any input range it is walked once: begin()
// reads the first lexeme, and a second begin() goes on where the first
// iterator stands.
class Lexemes {
 public:
  class iterator {
   public:
    using value_type = Lexeme;
    using difference_type = std::ptrdiff_t;
    using iterator_concept = std::input_iterator_tag;

    iterator() = default;
    const Lexeme& operator*() const { return range_->current_; }
    const Lexeme* operator->() const { return &range_->current_; }
    iterator& operator++() {
      range_->advance();
      return *this;
    }
    void operator++(int) { range_->advance(); }
    friend bool operator==(const iterator& it,
                           std::default_sentinel_t /*end*/) {
      return it.atEnd();
    }

   private:
    friend class Lexemes;
    explicit iterator(Lexemes* range) : range_(range) {}
    [[nodiscard]] bool atEnd() const { return range_->lexer_.AtEnd(); }
    Lexemes* range_ = nullptr;
  };

  explicit Lexemes(std::string text) : lexer_(std::move(text)) {}
  explicit Lexemes(std::string_view text) : lexer_(text) {}
  explicit Lexemes(const char* text) : lexer_(text) {}

  iterator begin() {
    if (!started_) {
      started_ = true;
      advance();
    }
    return iterator(this);
  }
  [[nodiscard]] static std::default_sentinel_t end() { return {}; }

 private:
  void advance() { current_ = lexer_.NextLexeme(); }

  Lexer lexer_;
  Lexeme current_;
  bool started_ = false;
};

}  // namespace vor::lexer

#include "vor/lexer/lexer_inline.hpp"  // IWYU pragma: export

#endif  // C++20
