// The whole program in process: input comes from the fuzzer's bytes, standard
// output is a memory file that the harness reads back. For any input the
// output must be a valid session and the program must return.

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "main.hpp"

namespace {

using fuzz_support::check;

const std::string kOpening =
    "Hello fuzz! This is the best programming language (it's the vor so of "
    "course it's the best)\nWRITE\nCOMMANDS\nNOW\n";

std::string drainStandardOutput() {
  std::string out;
  const off_t size = lseek(STDOUT_FILENO, 0, SEEK_END);
  out.resize(static_cast<std::size_t>(size));
  check(pread(STDOUT_FILENO, out.data(), out.size(), 0) == size,
        "read back output");
  check(ftruncate(STDOUT_FILENO, 0) == 0 &&
            lseek(STDOUT_FILENO, 0, SEEK_SET) == 0,
        "reset output");
  return out;
}

// Reads one token line at the front of `out` and returns what it spells.
std::string takeTokenLine(std::string_view& out) {
  const std::size_t end = out.find('\n');
  check(end != std::string_view::npos, "a token line ends with LF");
  std::string_view line = out.substr(0, end);
  out.remove_prefix(end + 1);
  check(line.starts_with("{Type:") && line.ends_with("}"), "token line form");
  line = line.substr(6, line.size() - 7);
  const std::size_t gap = line.find(" Literal:");
  check(gap != std::string_view::npos, "token line has a literal");
  return fuzz_support::sourceOf(line.substr(0, gap), line.substr(gap + 9));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const int memory = memfd_create("vor-fuzz-stdout", 0);
  check(memory >= 0 && dup2(memory, STDOUT_FILENO) == STDOUT_FILENO,
        "standard output is a memory file");
  close(memory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::string input = fuzz_support::buildText(provider);
  std::size_t used = 0;
  std::string err;
  repl::SystemCalls calls = repl::RealSystemCalls();
  // Standard error is kept apart so that libFuzzer's own reports stay clean.
  calls.write = [&err](int fd, const void* buffer, std::size_t count) {
    if (fd == STDERR_FILENO) {
      err.append(static_cast<const char*>(buffer), count);
      return static_cast<ssize_t>(count);
    }
    return ::write(fd, buffer, count);
  };
  calls.read = [&](int, void* buffer, std::size_t count) {
    const std::size_t n = std::min(count, input.size() - used);
    std::memcpy(buffer, input.data() + used, n);
    used += n;
    return static_cast<ssize_t>(n);
  };
  repl::AccountCalls accounts{
      .sysconf = [](int) { return 64L; },
      .getpwuid_r =
          [](uid_t, passwd* entry, char* buffer, std::size_t, passwd** result) {
            std::strcpy(buffer, "fuzz");
            entry->pw_name = buffer;
            *result = entry;
            return 0;
          }};
  const int status = vor::RunProgram(calls, accounts, 1000);

  const std::string out = drainStandardOutput();
  const fuzz_support::ReferenceSplit split = fuzz_support::splitLines(input);
  check(status == (split.tooLong ? 1 : 0), "exit status");
  check(err == (split.tooLong ? "vor: input line is longer than 65535 bytes\n"
                              : ""),
        "standard error names an over-long line, and nothing else");
  std::string_view rest(out);
  check(rest.starts_with(kOpening), "greeting and banner");
  rest.remove_prefix(kOpening.size());
  for (const std::string& line : split.lines) {
    check(rest.starts_with("=> "), "a prompt before each line");
    rest.remove_prefix(3);
    std::string spelled;
    while (!rest.empty() && !rest.starts_with("=> ")) {
      spelled += takeTokenLine(rest);
    }
    check(spelled == fuzz_support::visibleBytes(line), "tokens spell the line");
  }
  check(rest == "=> ", "a last prompt and nothing after it");
  return 0;
}
