// For any bytes the lexer terminates, yields only tokens of the vocabulary,
// and its tokens spell the text back.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.hpp"
#include "lexer/lexer.hpp"

namespace {

using fuzz_support::check;

// Lexes up to the next EOF; returns the bytes the tokens spell.
std::string spellToEof(lexer::Lexer& lexer, std::size_t bound) {
  std::string spelled;
  for (std::size_t count = 0;; ++count) {
    check(count <= bound, "each token consumes a byte");
    const token::Token tok = lexer.NextToken();
    if (tok.Type == token::kEndOfFile) {
      check(tok.Literal.empty(), "EOF has no literal");
      return spelled;
    }
    spelled += fuzz_support::sourceOf(tok.Type, tok.Literal);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  lexer::Lexer lexer = lexer::New(text);
  check(spellToEof(lexer, size) == fuzz_support::visibleBytes(text),
        "tokens spell the text up to its first 0 byte");

  const std::size_t zero = text.find('\0');
  if (zero == std::string::npos) {
    for (int i = 0; i < 3; ++i) {
      check(lexer.NextToken() == token::Token{token::kEndOfFile, ""},
            "EOF repeats at the end");
    }
    const auto length = static_cast<std::int64_t>(size);
    check(lexer.ch == 0, "ch is 0 at the end");
    check(lexer.nextPos == (size == 0 ? 1 : length), "nextPos at the end");
    check(lexer.pos == (size == 0 ? 0 : length - 1), "pos at the end");
  } else {
    // Past an inner 0 byte the lexer goes on as a fresh one over the rest.
    lexer::Lexer rest = lexer::New(text.substr(zero + 1));
    for (std::size_t count = 0; count < size - zero + 2; ++count) {
      check(lexer.NextToken() == rest.NextToken(),
            "lexing resumes after a 0 byte");
    }
  }
  return 0;
}
