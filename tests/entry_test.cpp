// The whole program run in process against scripted system calls: what it
// writes to each stream and the status it returns, fault by fault.

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <string>

#include "allocation_counter.hpp"
#include "fake_accounts.hpp"
#include "fake_system.hpp"
#include "vor/entry/entry.hpp"

namespace {

using testing_support::FakeAccounts;
using testing_support::FakeSystem;

const std::string kOpening =
    "Hello guest! This is the best programming language (it's the vor so of "
    "course it's the best)\nWRITE\nCOMMANDS\nNOW\n";

struct Scenario {
  std::string name;
  FakeSystem system;
  FakeAccounts accounts;
  std::string out;
  std::string err;  // for a panic, what the report begins with
  int status;
  int writes;  // calls made to write standard output, the failing one too
};

void PrintTo(const Scenario& c, std::ostream* os) { *os << c.name; }

class Faults : public testing::TestWithParam<Scenario> {};

TEST_P(Faults, ReportEachFailureAndEndWithItsStatus) {
  FakeSystem system = GetParam().system;
  FakeAccounts accounts = GetParam().accounts;
  const int status = vor::RunProgram(system.calls(), accounts.calls(), 1000);
  EXPECT_EQ(status, GetParam().status);
  EXPECT_EQ(system.out(), GetParam().out);
  // Nothing is written after a failed write.
  EXPECT_EQ(system.writes, GetParam().writes);
  if (status == 2) {
    // A trace of the calls follows the report, one call a line.
    EXPECT_EQ(system.err().substr(0, GetParam().err.size()), GetParam().err);
    EXPECT_GT(system.err().size(), GetParam().err.size() + 1);
    EXPECT_EQ(system.err().back(), '\n');
  } else {
    EXPECT_EQ(system.err(), GetParam().err);
  }
}

const std::string kLineA = "=> {Type:IDENT Literal:a}\n";
const std::string kTwoLines = kLineA + "=> {Type:INT Literal:1}\n=> ";

INSTANTIATE_TEST_SUITE_P(
    Scenarios, Faults,
    testing::Values(
        Scenario{
            "Clean", {.input = "a\n1\n"}, {}, kOpening + kTwoLines, "", 0, 7},
        Scenario{"ReadErrorAfterLines",
                 {.input = "a\n1", .readChunk = 2, .readErrorAtEnd = EIO},
                 {},
                 kOpening + kTwoLines,
                 "vor: read error: Input/output error\n",
                 1,
                 7},
        Scenario{"LineTooLong",
                 {.input = "a\n" + std::string(65536, 'b') + "\n1\n"},
                 {},
                 kOpening + kLineA + "=> ",
                 "vor: input line is longer than 65535 bytes\n",
                 1,
                 5},
        Scenario{"FullDeviceAtGreeting",
                 {.input = "a\n", .failingWrite = 1, .writeError = ENOSPC},
                 {},
                 "",
                 "vor: write error: No space left on device\n",
                 1,
                 1},
        Scenario{"FullDeviceAtTokenLine",
                 {.input = "a\n1\n", .failingWrite = 4, .writeError = ENOSPC},
                 {},
                 kOpening + "=> ",
                 "vor: write error: No space left on device\n",
                 1,
                 4},
        Scenario{"FullDeviceMidLine",
                 {.input = "a b c\n", .failingWrite = 5, .writeError = ENOSPC},
                 {},
                 kOpening + kLineA,
                 "vor: write error: No space left on device\n",
                 1,
                 5},
        Scenario{"FullDeviceAtLastPrompt",
                 {.input = "a\n1\n", .failingWrite = 7, .writeError = ENOSPC},
                 {},
                 kOpening + kTwoLines.substr(0, kTwoLines.size() - 3),
                 "vor: write error: No space left on device\n",
                 1,
                 7},
        Scenario{"UnknownUser",
                 {},
                 {.hasEntry = false},
                 "",
                 "panic: user: unknown userid 1000\n\n",
                 2,
                 0},
        Scenario{"LookupDenied",
                 {},
                 {.failWith = EACCES},
                 "",
                 "panic: user: lookup userid 1000: permission denied\n\n",
                 2,
                 0},
        Scenario{"LookupIoError",
                 {},
                 {.failWith = EIO},
                 "",
                 "panic: user: lookup userid 1000: input/output error\n\n",
                 2,
                 0},
        Scenario{"LookupUndescribedError",
                 {},
                 {.failWith = 4242},
                 "",
                 "panic: user: lookup userid 1000: errno 4242\n\n",
                 2,
                 0},
        Scenario{"EntryPastTheBufferCap",
                 {},
                 {.suggested = 4096, .entryBytes = 1048577},
                 "",
                 "panic: user: lookup userid 1000: internal buffer exceeds "
                 "1048576 bytes\n\n",
                 2,
                 0}),
    [](const testing::TestParamInfo<Scenario>& info) {
      return info.param.name;
    });

TEST(Greeting, InsertsTheLoginNameUnchanged) {
  EXPECT_EQ(vor::Greeting("guest"),
            "Hello guest! This is the best programming language (it's the vor "
            "so of course it's the best)\n");
  EXPECT_EQ(vor::Greeting("%s d\xe9"),
            "Hello %s d\xe9! This is the best programming language (it's the "
            "vor so of course it's the best)\n");
}

// Wherever memory runs out, the run ends with the report and status 1, and
// what was written before stays as it is; no exception escapes.
TEST(Faults, RunningOutOfMemoryAnywhereIsReported) {
  const std::string input =
      "let x = 5;\n" + std::string(5000, 'a') + "\n\xe9 y\n";
  // Runs the program with the `n`th allocation failing (0: none). The fakes
  // are made before counting starts, so every run allocates alike.
  const auto runFailing = [](std::size_t n, FakeSystem& system) {
    FakeAccounts accounts;
    const sys::SystemCalls calls = system.calls();
    const sys::AccountCalls accountCalls = accounts.calls();
    const std::size_t before = testing_support::AllocationsMade();
    testing_support::FailAllocation(n);
    const int status = vor::RunProgram(calls, accountCalls, 1000);
    testing_support::FailAllocation(0);
    return std::pair{status, testing_support::AllocationsMade() - before};
  };
  FakeSystem clean{.input = input};
  const auto [cleanStatus, allocations] = runFailing(0, clean);
  ASSERT_EQ(cleanStatus, 0);
  ASSERT_GT(allocations, 5U);
  for (std::size_t n = 1; n <= allocations; ++n) {
    FakeSystem system{.input = input};
    EXPECT_EQ(runFailing(n, system).first, 1) << "allocation " << n;
    EXPECT_EQ(system.err(), "vor: memory exhausted\n") << "allocation " << n;
    EXPECT_TRUE(clean.out().starts_with(system.out())) << "allocation " << n;
  }
}

// Runs the program with SIGPIPE ignored, and blocked too if `block`, against
// an output whose reader has gone.
void runAgainstABrokenPipe(bool block) {
  signal(SIGPIPE, SIG_IGN);
  if (block) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    sigprocmask(SIG_BLOCK, &set, nullptr);
  }
  FakeSystem system{.input = "a\n", .failingWrite = 3, .writeError = EPIPE};
  FakeAccounts accounts;
  vor::RunProgram(system.calls(), accounts.calls(), 1000);
}

// EPIPE without the signal (as when it was ignored or blocked) still ends
// the process by SIGPIPE.
TEST(FaultsDeathTest, BrokenPipeKillsBySigpipeEvenIfIgnoredOrBlocked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(runAgainstABrokenPipe(false), testing::KilledBySignal(SIGPIPE),
              "");
  EXPECT_EXIT(runAgainstABrokenPipe(true), testing::KilledBySignal(SIGPIPE),
              "");
}

}  // namespace
