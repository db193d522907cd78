/*
 * Ends the process, by SIGPIPE or with a status, and renders the call stack as text.
 */
#include "vor/sys/process.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>

namespace vor::sys {

void RestoreBrokenPipeSignal() {
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipeSignal, nullptr);
}

void DieOfBrokenPipe() {
  // While SIGPIPE is ignored or blocked, raising it would not kill the process; _Exit covers the
  // case where raise still returns.
  RestoreBrokenPipeSignal();
  std::raise(SIGPIPE);
  std::_Exit(128 + SIGPIPE);
}

void ExitNow(int status) { _exit(status); }

std::string CallTrace() {
  std::array<void*, 64> frames{};
  const int depth = backtrace(frames.data(), static_cast<int>(frames.size()));
  char** names = backtrace_symbols(frames.data(), depth);
  std::string trace;
  for (int i = 0; i < depth; ++i) {
    // The names are null if their allocation failed; each frame then prints as "?".
    trace += names != nullptr ? names[i] : "?";
    trace += '\n';
  }
  std::free(names);  // backtrace_symbols hands back one malloc block
  return trace;
}

}  // namespace vor::sys
