// The whole program in process. The fuzzer picks the input, and perhaps a
// read error at its end or a write that fails; standard output and standard
// error are captured by the fake system. (How reads split the input is
// the line reader target's concern: split into small reads here, a long
// line would cost a run most of a second.)
// Both must be byte for byte the session the reference models predict, and
// the exit status the one that session ends with.

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

#include "entry/entry.hpp"
#include "fuzz_support.hpp"
#include "support/fake_system.hpp"
#include "support/reference.hpp"

namespace vor {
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
  reference::Session session = reference::ExpectedSession("guest", plan.input);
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

int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const Plan plan = makePlan(provider);
  testing_support::FakeSystem system{
      .input = plan.input,
      .readErrorAtEnd = plan.readFailsAtEnd ? EIO : 0,
      .failingWrite = static_cast<int>(plan.failingWrite),
      .writeError = ENOSPC};
  const int status = vor::RunProgram(system.calls());

  const Expected expected = expectedRun(plan);
  fuzz_support::CheckEqual("standard output is the expected session",
                           expected.out, system.out());
  fuzz_support::CheckEqual("standard error", expected.err, system.err());
  for (const auto& [fd, bytes] : system.written) {
    fuzz_support::Check(fd == STDOUT_FILENO || fd == STDERR_FILENO,
                        "writes go to standard output and standard error");
  }
  if (status != expected.status) {
    fuzz_support::Fail("exit status", "expected " +
                                          std::to_string(expected.status) +
                                          ", actual " + std::to_string(status));
  }
  return 0;
}

}  // namespace
}  // namespace vor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  return vor::fuzzOneInput(data, size);
}
