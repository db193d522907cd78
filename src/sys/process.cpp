#include "sys/process.hpp"

#include <cxxabi.h>
#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <string_view>

namespace vor::sys {

void RestoreBrokenPipeSignal() {
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipeSignal, nullptr);
}

void DieOfBrokenPipe() {
  RestoreBrokenPipeSignal();
  std::raise(SIGPIPE);
  std::_Exit(128 + SIGPIPE);
}

void ExitNow(int status) { _exit(status); }

namespace {

// One line of backtrace_symbols, "file(symbol+offset) [address]", with the
// symbol as C++ spells it ("vor::sys::CallTrace[abi:cxx11]()") where it is
// a mangled C++ name, and as it stands otherwise.
std::string demangled(std::string_view line) {
  const std::size_t open = line.find('(');
  const std::size_t end = line.find_first_of("+)", open);
  if (open == std::string_view::npos || end == std::string_view::npos ||
      end == open + 1) {
    return std::string(line);
  }
  const std::string symbol(line.substr(open + 1, end - open - 1));
  int status = 0;
  char* name = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
  std::string result(line);
  if (status == 0 && name != nullptr) {
    result = std::string(line.substr(0, open + 1)) + name +
             std::string(line.substr(end));
  }
  std::free(name);  // __cxa_demangle hands back a malloc block, or null
  return result;
}

}  // namespace

std::string CallTrace() {
  std::array<void*, 64> frames{};
  const int depth = backtrace(frames.data(), static_cast<int>(frames.size()));
  char** names = backtrace_symbols(frames.data(), depth);
  std::string trace;
  for (int i = 0; i < depth; ++i) {
    trace += names != nullptr ? demangled(names[i]) : "?";
    trace += '\n';
  }
  std::free(names);  // backtrace_symbols hands back one malloc block
  return trace;
}

}  // namespace vor::sys
