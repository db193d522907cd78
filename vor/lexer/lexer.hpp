// The lexer turns one text into tokens on demand. It works on single bytes
// and never decodes UTF-8; it never fails: a byte that begins no token comes
// out as an ILLEGAL token, and the end of the text as EOF tokens.
//
// The rules: blank, tab, LF and CR separate tokens. A run of letters and
// underscores is a word: a reserved word's kind (token::LookupKeyword), or
// IDENT. A run of digits is an INT; digits end a word and letters end a
// number. = and ! take an = right after them as == and !=; the other
// operators and delimiters are one byte each. A 0 byte is EOF. Any other
// byte is ILLEGAL. So a literal is the bytes of the text it was read from,
// but for an ILLEGAL byte from 128 up, which is written as two bytes of
// UTF-8: no literal is longer than the longer of its text and two bytes.
// testing/reference.cpp in vor's sources states the same rules plainly, a
// byte at a time; the tests and the fuzz targets hold this lexer to it.
#pragma once

#include <cstdint>
#include <string>

#include "vor/token/token.hpp"

namespace lexer {

// The scanning state over one text. While bytes remain, `ch` is the byte of
// `input` at `pos` and `nextPos` is `pos + 1`. Past the last byte, `pos`
// stays on it, `nextPos` stays at the text's length and `ch` is 0 (for an
// empty text: 0, 1 and 0).
//
// REQUIRES: `input` stays a std::string, unchanged while the lexer works.
// The scans read the byte after its last one, the 0 that a std::string
// keeps after its text: that 0 ends every run of letters, digits or white
// space, so no scan tests a bound. A std::string_view, or a buffer without
// the 0, would be read past its end.
struct Lexer {
  std::string input;
  std::int64_t pos = 0;
  std::int64_t nextPos = 1;
  unsigned char ch = 0;

  // Returns the next token and moves past it. At the end of the text every
  // call returns EOF. A 0 byte inside the text also yields EOF and is then
  // stepped over, so a further call goes on with the bytes after it.
  token::Token NextToken();

 private:
  void nextChar();
  [[nodiscard]] unsigned char peekChar() const;
  void skipWhitespace();
  token::Token readIdentifier();
  token::Token readInt();
  void advanceTo(std::int64_t index);
};

// Returns a lexer positioned on the first byte of `text`, which it takes over.
Lexer New(std::string text);

}  // namespace lexer

#include "vor/lexer/lexer_inline.hpp"  // IWYU pragma: export
