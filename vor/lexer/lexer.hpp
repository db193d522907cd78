// The lexer turns one text into tokens on demand. It works on single bytes
// and never decodes UTF-8; it never fails: a byte that begins no token comes
// out as an ILLEGAL token, and the end of the text as EOF tokens. It does no
// I/O and keeps no state outside each Lexer, so lexers in different threads
// are independent.
//
// The rules: blank, tab, LF and CR separate tokens. A run of letters and
// underscores is a word: a reserved word's kind (token::Keywords), or IDENT.
// A run of digits is an INT; digits end a word and letters end a number.
// = and ! take an = right after them as == and !=; the other operators and
// delimiters are one byte each. A 0 byte is EOF. Any other byte is ILLEGAL.
// So a literal is the bytes of the text it was read from, but for an
// ILLEGAL byte from 128 up, which is written as two bytes of UTF-8: no
// literal is longer than the longer of its text and two bytes.
//
// Every name here is public and documented in docs/library.md (installed
// with libvor-dev under /usr/share/doc/libvor-dev/); a namespace `detail`
// is not.
#pragma once

#include <cstdint>
#include <string>

#include "vor/token/token.hpp"

namespace vor::lexer {

// The scanning state over one text, which the lexer alone changes. While
// bytes remain, ch() is the byte of input() at pos() and nextPos() is
// pos() + 1. Past the last byte, pos() stays on it, nextPos() stays at the
// text's length and ch() is 0 (for an empty text: 0, 1 and 0).
//
// Every way of making a Lexer leaves it on the first byte of its text. A
// Lexer moved from, by construction or by assignment, is left as a default
// one, over the empty text: every further call returns EOF.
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

  Lexer(const Lexer&) = default;
  Lexer& operator=(const Lexer&) = default;
  Lexer(Lexer&& other) noexcept;
  Lexer& operator=(Lexer&& other) noexcept;
  ~Lexer() = default;

  // Returns the next token and moves past it. At the end of the text every
  // call returns EOF. A 0 byte inside the text also yields EOF and is then
  // stepped over, so a further call goes on with the bytes after it.
  token::Token NextToken();

  // The index in input() of the first byte of the token that NextToken
  // returned last: for an ILLEGAL byte from 128 up, whose literal is two
  // bytes, that byte's index; for EOF at a 0 byte, that byte's index; for
  // EOF at the end of the text, the text's length. 0 before the first call.
  [[nodiscard]] std::int64_t TokenOffset() const { return tokenOffset_; }

  // Hands the text back, so that its storage can be used again, and leaves
  // the lexer as a moved-from one.
  [[nodiscard]] std::string TakeInput();

  // The scanning state, for inspection.
  [[nodiscard]] const std::string& input() const { return input_; }
  [[nodiscard]] std::int64_t pos() const { return pos_; }
  [[nodiscard]] std::int64_t nextPos() const { return nextPos_; }
  [[nodiscard]] unsigned char ch() const { return ch_; }

 private:
  void nextChar();
  [[nodiscard]] unsigned char peekChar() const;
  void skipWhitespace();
  token::Token readIdentifier();
  token::Token readInt();
  void advanceTo(std::int64_t index);
  void becomeEmpty();

  std::string input_;
  std::int64_t pos_ = 0;
  std::int64_t nextPos_ = 1;
  std::int64_t tokenOffset_ = 0;
  unsigned char ch_ = 0;
  // True once every byte has been consumed. Only this tells a 0 that is the
  // text's last byte, with the lexer still on it, from the 0 that ch_ holds
  // once the lexer has stepped past that byte: pos_, nextPos_ and ch_ are
  // the same in both.
  bool pastTheEnd_ = true;
};

// Returns a lexer positioned on the first byte of `text`, which it takes over.
Lexer New(std::string text);

}  // namespace vor::lexer

#include "vor/lexer/lexer_inline.hpp"  // IWYU pragma: export
