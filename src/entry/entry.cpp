// The program behind main(): it composes the packages, which report their
// failures as values, and words every failure the user reads on standard
// error and the status the process exits with. (The texts of a normal
// session are their packages' own: the greeting and the banner in
// entry.hpp, the prompt and the token lines in repl/.)
#include "entry/entry.hpp"

#include <cerrno>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "repl/line_reader.hpp"
#include "repl/repl.hpp"
#include "repl/stop.hpp"
#include "sys/account.hpp"
#include "sys/io.hpp"
#include "sys/process.hpp"

namespace vor {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitLookupFailed = 2;

// A fixed text, so that writing it needs no memory.
constexpr std::string_view kMemoryExhausted = "vor: memory exhausted\n";

// The new-handler: operator new calls it when an allocation fails, before
// it would throw. Throwing needs memory too, which may be gone, so the
// process ends here instead. What was written before stays as it is.
[[noreturn]] void exitOutOfMemory() {
  sys::WriteAll(sys::RealSystemCalls(), sys::kStandardError, kMemoryExhausted);
  sys::ExitNow(kExitFailure);
}

// An error's description goes mid-sentence: "Permission denied" becomes
// "permission denied", while one that opens with an acronym keeps it.
std::string inSentence(std::string text) {
  const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
  const auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
  if (text.size() >= 2 && isUpper(text[0]) && isLower(text[1])) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

// Why the login name of `uid` could not be looked up.
std::string lookupFailure(uid_t uid, const sys::LoginName& login) {
  const std::string id = std::to_string(uid);
  switch (login.outcome) {
    case sys::LookupOutcome::kNoEntry:
      return "user: unknown userid " + id;
    case sys::LookupOutcome::kBufferLimitReached:
      return "user: lookup userid " + id + ": internal buffer exceeds " +
             std::to_string(sys::kMaxAccountBufferBytes) + " bytes";
    case sys::LookupOutcome::kFailed:
      return "user: lookup userid " + id + ": " +
             inSentence(sys::ErrorText(login.error));
    case sys::LookupOutcome::kFound:
      break;
  }
  return "user: lookup userid " + id;
}

// The report of a fatal failure, with a trace of the calls that led to it.
void reportPanic(const sys::SystemCalls& calls, const std::string& message) {
  sys::WriteAll(calls, sys::kStandardError, "panic: " + message + "\n\n");
  sys::WriteAll(calls, sys::kStandardError, sys::CallTrace());
}

// `lineFirst` ends the line the terminal's cursor is on before the report.
void reportFailure(const sys::SystemCalls& calls, const std::string& problem,
                   bool lineFirst = false) {
  sys::WriteAll(calls, sys::kStandardError,
                std::string(lineFirst ? "\n" : "") + "vor: " + problem + "\n");
}

std::string streamName(int fd) {
  switch (fd) {
    case sys::kStandardInput:
      return "standard input";
    case sys::kStandardOutput:
      return "standard output";
    default:
      return "standard error";
  }
}

// The failure that ends a run stopped by `stop`, or nothing when the whole
// input was read and every output written.
std::optional<std::string> problemOf(repl::Stop stop) {
  switch (stop.reason) {
    case repl::StopReason::kEndOfInput:
      return std::nullopt;
    case repl::StopReason::kLineTooLong:
      return "input line is longer than " +
             std::to_string(repl::kMaxLineBytes) + " bytes";
    case repl::StopReason::kReadFailed:
      return "read error: " + sys::ErrorText(stop.error);
    case repl::StopReason::kWriteFailed:
      return "write error: " + sys::ErrorText(stop.error);
  }
  return "stopped";
}

// Writes the greeting and the banner, then runs the loop.
repl::Stop greetAndRun(const sys::SystemCalls& calls,
                       const std::string& loginName) {
  for (const std::string& text : {Greeting(loginName), std::string(kBanner)}) {
    if (const int error = sys::WriteAll(calls, sys::kStandardOutput, text)) {
      return {.reason = repl::StopReason::kWriteFailed, .error = error};
    }
  }
  return repl::Start(sys::kStandardInput, calls);
}

}  // namespace

void SetProcessRules() {
  std::set_new_handler(exitOutOfMemory);
  sys::RestoreBrokenPipeSignal();
}

int RunProgram(const sys::SystemCalls& calls) {
  if (const std::optional<sys::ReserveFailure> failure =
          sys::ReserveStandardDescriptors(calls)) {
    // Standard error may be the stream that is closed; then this writes
    // nothing.
    reportFailure(calls, streamName(failure->fd) +
                             " is closed, and /dev/null cannot be opened in "
                             "its place: " +
                             sys::ErrorText(failure->error));
    return kExitFailure;
  }
  if (sys::InputIsOutput(calls, sys::kStandardInput, sys::kStandardOutput)) {
    reportFailure(calls, "input file is output file");
    return kExitFailure;
  }
  const uid_t uid = calls.getuid();
  const sys::LoginName login = sys::LookupLoginName(uid, calls);
  if (login.outcome != sys::LookupOutcome::kFound) {
    reportPanic(calls, lookupFailure(uid, login));
    return kExitLookupFailed;
  }
  const repl::Stop stop = greetAndRun(calls, login.name);
  if (stop.reason == repl::StopReason::kWriteFailed && stop.error == EPIPE) {
    sys::DieOfBrokenPipe();
  }
  if (const std::optional<std::string> problem = problemOf(stop)) {
    // At a terminal the report would follow the prompt (or a token line cut
    // short) on its line; there it starts a line of its own. What standard
    // output holds is as it was.
    const bool atATerminal = calls.isatty(sys::kStandardOutput) == 1 &&
                             calls.isatty(sys::kStandardError) == 1;
    reportFailure(calls, *problem, atATerminal);
    return kExitFailure;
  }
  return EXIT_SUCCESS;
}

}  // namespace vor
