#include "vor/repl/repl.hpp"

#include <cstring>
#include <string_view>
#include <vector>

#include "vor/lexer/lexer.hpp"
#include "vor/repl/line_reader.hpp"
#include "vor/sys/io.hpp"

namespace vor::repl {
namespace {

char* put(char* at, std::string_view bytes) {
  std::memcpy(at, bytes.data(), bytes.size());
  return at + bytes.size();
}

}  // namespace

std::size_t TokenLineBytes(const token::Token& tok) {
  return kTokenLineOpen.size() + tok.Type.size() + kTokenLineMiddle.size() +
         tok.Literal.size() + kTokenLineClose.size();
}

std::size_t FormatTokenLine(const token::Token& tok, char* line) {
  char* at = put(line, kTokenLineOpen);
  at = put(at, tok.Type);
  at = put(at, kTokenLineMiddle);
  at = put(at, tok.Literal);
  at = put(at, kTokenLineClose);
  return static_cast<std::size_t>(at - line);
}

Stop Start(int input, const sys::SystemCalls& calls) {
  LineReader reader = NewLineReader(input, calls);
  // Room for the longest token line that a line the reader hands out can
  // make, so that every token line of the run is formatted here.
  std::vector<char> tokenLine(kLongestTokenLineBytes);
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
