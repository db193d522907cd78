// vor: greets the user, then tokenises standard input line by line.
//
// This is the only place that decides what the process reports and with
// which status it ends; everything below it returns its failures as values.

#include "main.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <string>

#include "repl/account.hpp"
#include "repl/line_reader.hpp"
#include "repl/repl.hpp"
#include "repl/system.hpp"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitLookupFailed = 2;

// A reader that has gone away must end the process by SIGPIPE's default
// action, as it ends every pipeline stage, even when whoever started us left
// the signal ignored or blocked (both are inherited across exec).
void restoreBrokenPipeSignal() {
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipeSignal, nullptr);
}

// The kernel normally delivers SIGPIPE at the failing write already; this
// covers an EPIPE that arrives without the signal.
[[noreturn]] void dieOfBrokenPipe() {
  restoreBrokenPipeSignal();
  std::raise(SIGPIPE);
  std::_Exit(128 + SIGPIPE);
}

// Reports a fatal failure with a trace of the calls that led to it.
int panic(const repl::SystemCalls& calls, const std::string& message) {
  repl::WriteAll(calls, STDERR_FILENO, "panic: " + message + "\n\n");
  std::array<void*, 64> frames{};
  const int depth = backtrace(frames.data(), static_cast<int>(frames.size()));
  char** names = backtrace_symbols(frames.data(), depth);
  std::string trace;
  for (int i = 0; i < depth; ++i) {
    trace += names != nullptr ? names[i] : "?";
    trace += '\n';
  }
  std::free(names);  // backtrace_symbols hands back one malloc block
  repl::WriteAll(calls, STDERR_FILENO, trace);
  return kExitLookupFailed;
}

int fail(const repl::SystemCalls& calls, const std::string& problem) {
  repl::WriteAll(calls, STDERR_FILENO, "vor: " + problem + "\n");
  return kExitFailure;
}

int writeFailed(const repl::SystemCalls& calls, int error) {
  if (error == EPIPE) {
    dieOfBrokenPipe();
  }
  return fail(calls, "write error: " + repl::ErrorText(error));
}

int exitStatusFor(const repl::SystemCalls& calls, repl::Outcome outcome) {
  switch (outcome.reason) {
    case repl::StopReason::kEndOfInput:
      return EXIT_SUCCESS;
    case repl::StopReason::kLineTooLong:
      return fail(calls, "input line is longer than " +
                             std::to_string(repl::kMaxLineBytes) + " bytes");
    case repl::StopReason::kReadFailed:
      return fail(calls, "read error: " + repl::ErrorText(outcome.error));
    case repl::StopReason::kWriteFailed:
      return writeFailed(calls, outcome.error);
  }
  return kExitFailure;
}

}  // namespace

namespace vor {

int RunProgram(const repl::SystemCalls& calls,
               const repl::AccountCalls& accounts, uid_t uid) {
  restoreBrokenPipeSignal();
  const repl::LoginName login = repl::LookupLoginName(uid, accounts);
  if (!login.found) {
    return panic(calls, login.error);
  }
  for (const std::string& text :
       {repl::Greeting(login.name), std::string(repl::kBanner)}) {
    if (const int error = repl::WriteAll(calls, STDOUT_FILENO, text)) {
      return writeFailed(calls, error);
    }
  }
  return exitStatusFor(calls, repl::Start(STDIN_FILENO, calls));
}

}  // namespace vor

#ifndef VOR_NO_ENTRY_POINT
int main() {
  return vor::RunProgram(repl::RealSystemCalls(), repl::RealAccountCalls(),
                         getuid());
}
#endif
