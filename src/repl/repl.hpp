// The read-lex-print loop: prompts, reads a line, prints its tokens, until
// no further line can be read.
#pragma once

#include <cstddef>
#include <string_view>

#include <vor/lexer/lexer.hpp>
#include <vor/token/token.hpp>

#include "repl/line_reader.hpp"
#include "repl/stop.hpp"
#include "sys/system_calls.hpp"

namespace vor::repl {

inline constexpr std::string_view kPrompt = "=> ";

constexpr std::size_t longestTokenType() {
  std::size_t longest = 0;
  for (const token::TokenType type : token::kTypes) {
    longest = type.size() > longest ? type.size() : longest;
  }
  return longest;
}

// Room for the longest token line that a line the reader hands out can
// make: the buffer Start formats every token line in. A literal is the
// token's bytes of the line, or two bytes for one byte from 128 up, so none
// is longer than the longest line, which holds two bytes at least.
static_assert(kMaxLineBytes >= 2);
inline constexpr std::size_t kLongestTokenLineBytes =
    token::detail::kTokenOpen.size() + longestTokenType() +
    token::detail::kTokenMiddle.size() + kMaxLineBytes +
    token::detail::kTokenClose.size() + 1;

// Writes the token line of `lexeme`, which `lexer` made from its current
// text: the token as operator<< writes it (its kind's type and its literal,
// as TokenOf gives them) and a line feed, to `line`, which must have room for
// kLongestTokenLineBytes bytes: no line that a line of the reader makes is
// longer, and the bytes after the line may be written too. Returns the line's
// length.
std::size_t FormatTokenLine(const lexer::Lexer& lexer,
                            const lexer::Lexeme& lexeme, char* line);

// Runs the loop over the descriptor `input`, writing every prompt and token
// line to standard output in one write each, all through `calls`. Returns
// why it stopped.
Stop Start(int input, const sys::SystemCalls& calls);

}  // namespace vor::repl
