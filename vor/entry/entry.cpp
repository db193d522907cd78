#include "vor/entry/entry.hpp"

#include <cstdlib>
#include <new>
#include <string>

#include "vor/repl/line_reader.hpp"
#include "vor/repl/repl.hpp"
#include "vor/repl/stop.hpp"
#include "vor/sys/account.hpp"
#include "vor/sys/io.hpp"
#include "vor/sys/process.hpp"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitLookupFailed = 2;

// Reports a fatal failure with a trace of the calls that led to it.
int panic(const sys::SystemCalls& calls, const std::string& message) {
  sys::WriteAll(calls, sys::kStandardError, "panic: " + message + "\n\n");
  sys::WriteAll(calls, sys::kStandardError, sys::CallTrace());
  return kExitLookupFailed;
}

int fail(const sys::SystemCalls& calls, const std::string& problem) {
  sys::WriteAll(calls, sys::kStandardError, "vor: " + problem + "\n");
  return kExitFailure;
}

// What the process reports, and the status it ends with, for each way the
// run can stop.
int exitStatusFor(const sys::SystemCalls& calls, repl::Stop stop) {
  switch (stop.reason) {
    case repl::StopReason::kEndOfInput:
      return EXIT_SUCCESS;
    case repl::StopReason::kLineTooLong:
      return fail(calls, "input line is longer than " +
                             std::to_string(repl::kMaxLineBytes) + " bytes");
    case repl::StopReason::kReadFailed:
      return fail(calls, "read error: " + sys::ErrorText(stop.error));
    case repl::StopReason::kWriteFailed:
      if (stop.error == EPIPE) {
        sys::DieOfBrokenPipe();
      }
      return fail(calls, "write error: " + sys::ErrorText(stop.error));
  }
  return kExitFailure;
}

int run(const sys::SystemCalls& calls, const sys::AccountCalls& accounts,
        uid_t uid) {
  if (sys::InputIsOutput(calls, sys::kStandardInput, sys::kStandardOutput)) {
    return fail(calls, "input file is output file");
  }
  const sys::LoginName login = sys::LookupLoginName(uid, accounts);
  if (!login.found) {
    return panic(calls, login.error);
  }
  for (const std::string& text :
       {vor::Greeting(login.name), std::string(vor::kBanner)}) {
    if (const int error = sys::WriteAll(calls, sys::kStandardOutput, text)) {
      return exitStatusFor(
          calls, {.reason = repl::StopReason::kWriteFailed, .error = error});
    }
  }
  return exitStatusFor(calls, repl::Start(sys::kStandardInput, calls));
}

}  // namespace

namespace vor {

int RunProgram(const sys::SystemCalls& calls, const sys::AccountCalls& accounts,
               uid_t uid) {
  sys::RestoreBrokenPipeSignal();
  try {
    return run(calls, accounts, uid);
  } catch (const std::bad_alloc&) {
    // A fixed text, which needs no memory to write. What was written before
    // stays as it is.
    sys::WriteAll(calls, sys::kStandardError, "vor: memory exhausted\n");
    return kExitFailure;
  }
}

}  // namespace vor
