// The read-lex-print loop: prompts, reads a line, prints its tokens, until
// no further line can be read.
#pragma once

#include <cstddef>
#include <string_view>

#include "vor/repl/stop.hpp"
#include "vor/sys/system_calls.hpp"
#include "vor/token/token.hpp"

namespace vor::repl {

inline constexpr std::string_view kPrompt = "=> ";

// The length of `tok`'s token line: {Type:T Literal:L} and a line feed.
std::size_t TokenLineBytes(const token::Token& tok);

// Writes `tok`'s token line, the bytes of both strings exactly as they are,
// to `line`, which must have room for TokenLineBytes(tok) bytes. Returns
// the number of bytes written.
std::size_t FormatTokenLine(const token::Token& tok, char* line);

// Runs the loop over the descriptor `input`, writing every prompt and token
// line to standard output in one write each, all through `calls`. Returns
// why it stopped.
Stop Start(int input, const sys::SystemCalls& calls);

}  // namespace vor::repl
