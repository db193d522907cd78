// The whole program in process. The fuzzer picks the input, and perhaps a
// read error at its end or a write that fails; standard output and standard
// error are captured through the write seam. (How reads split the input is
// the line reader target's concern: split into small reads here, a long
// line would cost a run most of a second.)
// Both must be byte for byte the session the reference models predict, and
// the exit status the one that session ends with.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.hpp"
#include "vor/entry/entry.hpp"
#include "reference.hpp"

namespace {

struct Plan {
  std::string input;
  bool readFailsAtEnd = false;
  std::size_t failingWrite = 0;  // to standard output, from 1; 0: none
};

Plan makePlan(FuzzedDataProvider& provider) {
  Plan plan;
  switch (provider.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
      plan.readFailsAtEnd = true;
      break;
    case 1:
      plan.failingWrite = provider.ConsumeIntegralInRange<std::size_t>(1, 40);
      break;
    default:
      break;
  }
  plan.input = fuzz_support::BuildText(provider);
  return plan;
}

struct Expected {
  std::string out;
  std::string err;
  int status = 0;
};

Expected expectedRun(const Plan& plan) {
  reference::Session session = reference::ExpectedSession("fuzz", plan.input);
  if (plan.failingWrite != 0 && plan.failingWrite <= session.writeEnds.size()) {
    const std::size_t kept =
        plan.failingWrite == 1 ? 0 : session.writeEnds[plan.failingWrite - 2];
    session.out.resize(kept);
    return {std::move(session.out),
            "vor: write error: No space left on device\n", 1};
  }
  if (session.lineTooLong) {
    return {std::move(session.out),
            "vor: input line is longer than 65535 bytes\n", 1};
  }
  if (plan.readFailsAtEnd) {
    return {std::move(session.out), "vor: read error: Input/output error\n", 1};
  }
  return {std::move(session.out), "", 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const Plan plan = makePlan(provider);

  std::size_t used = 0;
  std::size_t writes = 0;
  std::string out;
  std::string err;
  sys::SystemCalls calls{
      .read = [&](int fd, void* buffer, std::size_t count) -> ssize_t {
        fuzz_support::Check(fd == STDIN_FILENO, "reads standard input");
        const std::size_t left = plan.input.size() - used;
        if (left == 0 && plan.readFailsAtEnd) {
          errno = EIO;
          return -1;
        }
        const std::size_t n = std::min(count, left);
        std::memcpy(buffer, plan.input.data() + used, n);
        used += n;
        return static_cast<ssize_t>(n);
      },
      .write = [&](int fd, const void* buffer, std::size_t count) -> ssize_t {
        if (fd == STDERR_FILENO) {
          err.append(static_cast<const char*>(buffer), count);
          return static_cast<ssize_t>(count);
        }
        fuzz_support::Check(fd == STDOUT_FILENO, "writes standard output");
        if (++writes == plan.failingWrite) {
          errno = ENOSPC;
          return -1;
        }
        out.append(static_cast<const char*>(buffer), count);
        return static_cast<ssize_t>(count);
      },
      .poll = {},
      // Standard input and output are pipes here, never the same file.
      .fstat =
          [](int, struct stat* status) {
            *status = {};
            status->st_mode = S_IFIFO;
            return 0;
          }};
  sys::AccountCalls accounts{
      .sysconf = [](int) { return 64L; },
      .getpwuid_r =
          [](uid_t, passwd* entry, char* buffer, std::size_t, passwd** result) {
            std::strcpy(buffer, "fuzz");
            entry->pw_name = buffer;
            *result = entry;
            return 0;
          }};
  const int status = vor::RunProgram(calls, accounts, 1000);

  const Expected expected = expectedRun(plan);
  fuzz_support::CheckEqual("standard output is the expected session",
                           expected.out, out);
  fuzz_support::CheckEqual("standard error", expected.err, err);
  if (status != expected.status) {
    fuzz_support::Fail("exit status", "expected " +
                                          std::to_string(expected.status) +
                                          ", actual " + std::to_string(status));
  }
  return 0;
}
