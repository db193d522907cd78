#include "repl/repl.hpp"

#include <cstring>
#include <string_view>

#include "lexer/lexer.hpp"
#include "repl/line_reader.hpp"

namespace repl {
namespace {

constexpr std::string_view kLineOpen = "{Type:";
constexpr std::string_view kLineMiddle = " Literal:";
constexpr std::string_view kLineClose = "}\n";

// Copies `n` bytes, kBytes <= n <= 2 * kBytes, as the first and the last
// kBytes, which overlap unless n is 2 * kBytes.
template <std::size_t kBytes>
void copyEnds(char* to, const char* from, std::size_t n) {
  std::memcpy(to, from, kBytes);
  std::memcpy(to + n - kBytes, from + n - kBytes, kBytes);
}

// Copies `bytes` to `at` and returns the end of the copy. Type strings and
// most literals are short, and a copy of up to 16 bytes is made as two
// fixed-size moves that may overlap (the first and the last 8, 4 or 2
// bytes), where a copy of varying length would be a call to memcpy.
char* put(char* at, std::string_view bytes) {
  const std::size_t n = bytes.size();
  const char* from = bytes.data();
  if (n > 16) [[unlikely]] {
    std::memcpy(at, from, n);
  } else if (n >= 8) {
    copyEnds<8>(at, from, n);
  } else if (n >= 4) {
    copyEnds<4>(at, from, n);
  } else if (n >= 2) {
    copyEnds<2>(at, from, n);
  } else if (n == 1) {
    *at = *from;
  }
  return at + n;
}

}  // namespace

std::size_t TokenLineBytes(const token::Token& tok) {
  return kLineOpen.size() + tok.Type.size() + kLineMiddle.size() +
         tok.Literal.size() + kLineClose.size();
}

std::size_t FormatTokenLine(const token::Token& tok, char* line) {
  char* at = put(line, kLineOpen);
  at = put(at, tok.Type);
  at = put(at, kLineMiddle);
  at = put(at, tok.Literal);
  at = put(at, kLineClose);
  return static_cast<std::size_t>(at - line);
}

void AppendTokenLine(std::string& out, const token::Token& tok) {
  const std::size_t start = out.size();
  out.resize(start + TokenLineBytes(tok));
  FormatTokenLine(tok, out.data() + start);
}

Stop Start(int input, const sys::SystemCalls& calls) {
  LineReader reader = NewLineReader(input, calls);
  // One buffer serves every token line: sized up front for the longest
  // token line a line of input can make, it is never allocated again.
  std::string tokenLine(kMaxLineBytes + 32, '\0');
  for (;;) {
    if (const int error = sys::WriteAll(calls, sys::kStandardOutput, kPrompt)) {
      return {.reason = StopReason::kWriteFailed, .error = error};
    }
    const Line line = ReadLine(reader);
    if (line.stop.has_value()) {
      return *line.stop;
    }
    lexer::Lexer lexer = lexer::New(std::string(line.text));
    for (;;) {
      // Made in place each time: the token's whole life is in view here.
      const token::Token tok = lexer.NextToken();
      if (tok.Type == token::kEndOfFile) {
        break;
      }
      if (const std::size_t needed = TokenLineBytes(tok);
          needed > tokenLine.size()) [[unlikely]] {
        tokenLine.resize(needed);
      }
      const std::size_t length = FormatTokenLine(tok, tokenLine.data());
      if (const int error = sys::WriteAll(calls, sys::kStandardOutput,
                                          {tokenLine.data(), length}))
          [[unlikely]] {
        return {.reason = StopReason::kWriteFailed, .error = error};
      }
    }
  }
}

}  // namespace repl
