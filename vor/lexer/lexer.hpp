// The lexer turns one text into tokens on demand. It works on single bytes
// and never decodes UTF-8; it never fails: a byte that begins no token comes
// out as an ILLEGAL token, and the end of the text as EOF tokens.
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
// keeps after its text: that 0 ends every run of letters, digits or blanks,
// so no scan tests a bound. A std::string_view, or a buffer without the 0,
// would be read past its end.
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
