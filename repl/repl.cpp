#include "repl/repl.hpp"

#include <unistd.h>

#include <utility>

#include "lexer/lexer.hpp"
#include "repl/line_reader.hpp"

namespace repl {
namespace {

constexpr int kStandardOutput = STDOUT_FILENO;

StopReason stopReasonOf(LineStatus status) {
  switch (status) {
    case LineStatus::kLineTooLong:
      return StopReason::kLineTooLong;
    case LineStatus::kReadFailed:
      return StopReason::kReadFailed;
    case LineStatus::kLine:
    case LineStatus::kEndOfInput:
      break;
  }
  return StopReason::kEndOfInput;
}

}  // namespace

std::string Greeting(std::string_view loginName) {
  std::string greeting = "Hello ";
  greeting += loginName;
  greeting +=
      "! This is the best programming language (it's the vor so of course "
      "it's the best)\n";
  return greeting;
}

void AppendTokenLine(std::string& out, const token::Token& tok) {
  out += "{Type:";
  out += tok.Type;
  out += " Literal:";
  out += tok.Literal;
  out += "}\n";
}

Outcome Start(int input, const SystemCalls& calls) {
  LineReader reader = NewLineReader(input, calls);
  // Both strings keep their capacity from line to line, so a steady session
  // allocates nothing for them.
  std::string text;
  std::string out;
  for (;;) {
    if (const int error = WriteAll(calls, kStandardOutput, kPrompt)) {
      return {.reason = StopReason::kWriteFailed, .error = error};
    }
    const Line line = ReadLine(reader);
    if (line.status != LineStatus::kLine) {
      return {.reason = stopReasonOf(line.status), .error = line.error};
    }
    text.assign(line.text);
    lexer::Lexer lexer = lexer::New(std::move(text));
    for (;;) {
      // Made in place each time: the token's whole life is in view here.
      const token::Token tok = lexer.NextToken();
      if (tok.Type == token::kEndOfFile) {
        break;
      }
      out.clear();
      AppendTokenLine(out, tok);
      if (const int error = WriteAll(calls, kStandardOutput, out)) {
        return {.reason = StopReason::kWriteFailed, .error = error};
      }
    }
    text = std::move(lexer.input);
  }
}

}  // namespace repl
