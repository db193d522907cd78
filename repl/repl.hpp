// The read-lex-print loop: prompts, reads a line, prints its tokens, until
// no further line can be read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "repl/system.hpp"
#include "token/token.hpp"

namespace repl {

inline constexpr std::string_view kPrompt = "=> ";
inline constexpr std::string_view kBanner = "WRITE\nCOMMANDS\nNOW\n";

enum class StopReason {
  kEndOfInput,   // the whole input was read and every output written
  kLineTooLong,  // a line exceeded the reader's limit; the rest is unread
  kReadFailed,   // reading failed; every line received before was handled
  kWriteFailed,  // a write to standard output failed; nothing after it ran
};

struct Outcome {
  StopReason reason = StopReason::kEndOfInput;
  int error = 0;  // the errno behind kReadFailed and kWriteFailed
};

// The greeting line for `loginName`, inserted unchanged.
std::string Greeting(std::string_view loginName);

// The length of `tok`'s token line: {Type:T Literal:L} and a line feed.
std::size_t TokenLineBytes(const token::Token& tok);

// Writes `tok`'s token line, the bytes of both strings exactly as they are,
// to `line`, which must have room for TokenLineBytes(tok) bytes. Returns
// the number of bytes written.
std::size_t FormatTokenLine(const token::Token& tok, char* line);

// Appends `tok`'s token line to `out`.
void AppendTokenLine(std::string& out, const token::Token& tok);

// Runs the loop over the descriptor `input`, writing every prompt and token
// line to standard output in one write each, all through `calls`. Returns
// why it stopped.
Outcome Start(int input, const SystemCalls& calls);

}  // namespace repl
