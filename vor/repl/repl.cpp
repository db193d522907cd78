#include "vor/repl/repl.hpp"

#include <cstring>
#include <string_view>

#include "vor/lexer/lexer.hpp"
#include "vor/repl/line_reader.hpp"

namespace repl {
namespace {

constexpr std::string_view kLineOpen = "{Type:";
constexpr std::string_view kLineMiddle = " Literal:";
constexpr std::string_view kLineClose = "}\n";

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
