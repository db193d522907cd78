#include "vor/repl/repl.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "vor/lexer/lexer.hpp"
#include "vor/repl/line_reader.hpp"
#include "vor/sys/io.hpp"

namespace vor::repl {
namespace {

constexpr std::string_view kLineOpen = "{Type:";
constexpr std::string_view kLineMiddle = " Literal:";
constexpr std::string_view kLineClose = "}\n";

constexpr std::size_t longestType() {
  std::size_t longest = 0;
  for (const token::TokenType type : token::kTypes) {
    longest = std::max(longest, type.size());
  }
  return longest;
}

// A literal is the token's bytes of the line, or two bytes for one byte
// from 128 up, so none is longer than the longest line, which holds two
// bytes at least.
static_assert(kMaxLineBytes >= 2);
constexpr std::size_t kLongestTokenLine = kLineOpen.size() + longestType() +
                                          kLineMiddle.size() + kMaxLineBytes +
                                          kLineClose.size();

char* put(char* at, std::string_view bytes) {
  std::memcpy(at, bytes.data(), bytes.size());
  return at + bytes.size();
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

Stop Start(int input, const sys::SystemCalls& calls) {
  LineReader reader = NewLineReader(input, calls);
  // Room for the longest token line that a line the reader hands out can
  // make, so that every token line of the run is formatted here.
  std::vector<char> tokenLine(kLongestTokenLine);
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
      const std::size_t length = FormatTokenLine(tok, tokenLine.data());
      if (const int error = sys::WriteAll(calls, sys::kStandardOutput,
                                          {tokenLine.data(), length}))
          [[unlikely]] {
        return {.reason = StopReason::kWriteFailed, .error = error};
      }
    }
  }
}

}  // namespace vor::repl
