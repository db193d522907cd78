// The whole program run in process against scripted system calls: what it
// writes to each stream and the status it returns, fault by fault.

#include "entry/entry.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/allocation_counter.hpp"
#include "support/case_table.hpp"
#include "support/fake_system.hpp"
#include "support/reference.hpp"
#include "sys/system_calls.hpp"

namespace vor {
namespace {

using testing_support::PrintTo;

using testing_support::FakeSystem;

const std::string kOpening = reference::ExpectedOpening("guest");

struct Scenario {
  std::string name;
  FakeSystem system;
  std::string out;
  std::string err;  // for a panic, what the report begins with
  int status;
  int writes;  // calls made to write standard output, the failing one too
};

class Faults : public testing::TestWithParam<Scenario> {};

TEST_P(Faults, ReportEachFailureAndEndWithItsStatus) {
  FakeSystem system = GetParam().system;
  const int status = vor::RunProgram(system.calls());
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
        Scenario{.name = "Clean",
                 .system = {.input = "a\n1\n"},
                 .out = kOpening + kTwoLines,
                 .err = "",
                 .status = 0,
                 .writes = 7},
        Scenario{
            .name = "ReadErrorAfterLines",
            .system = {.input = "a\n1", .readChunk = 2, .readErrorAtEnd = EIO},
            .out = kOpening + kTwoLines,
            .err = "vor: read error: Input/output error\n",
            .status = 1,
            .writes = 7},
        Scenario{.name = "LineTooLong",
                 .system = {.input = "a\n" + std::string(65536, 'b') + "\n1\n"},
                 .out = kOpening + kLineA + "=> ",
                 .err = "vor: input line is longer than 65535 bytes\n",
                 .status = 1,
                 .writes = 5},
        Scenario{
            .name = "FullDeviceAtGreeting",
            .system = {.input = "a\n", .failingWrite = 1, .writeError = ENOSPC},
            .out = "",
            .err = "vor: write error: No space left on device\n",
            .status = 1,
            .writes = 1},
        Scenario{.name = "FullDeviceAtTokenLine",
                 .system = {.input = "a\n1\n",
                            .failingWrite = 4,
                            .writeError = ENOSPC},
                 .out = kOpening + "=> ",
                 .err = "vor: write error: No space left on device\n",
                 .status = 1,
                 .writes = 4},
        Scenario{.name = "FullDeviceMidLine",
                 .system = {.input = "a b c\n",
                            .failingWrite = 5,
                            .writeError = ENOSPC},
                 .out = kOpening + kLineA,
                 .err = "vor: write error: No space left on device\n",
                 .status = 1,
                 .writes = 5},
        Scenario{.name = "FullDeviceAtLastPrompt",
                 .system = {.input = "a\n1\n",
                            .failingWrite = 7,
                            .writeError = ENOSPC},
                 .out = kOpening + kTwoLines.substr(0, kTwoLines.size() - 3),
                 .err = "vor: write error: No space left on device\n",
                 .status = 1,
                 .writes = 7},
        Scenario{.name = "UnknownUser",
                 .system = {.hasEntry = false},
                 .out = "",
                 .err = "panic: user: unknown userid 1000\n\n",
                 .status = 2,
                 .writes = 0},
        Scenario{.name = "OtherUnknownUser",
                 .system = {.uid = 4242},
                 .out = "",
                 .err = "panic: user: unknown userid 4242\n\n",
                 .status = 2,
                 .writes = 0},
        // A user id is unsigned: one of 2^31 or more is no negative number.
        Scenario{.name = "UnknownUserWithALargeId",
                 .system = {.uid = 3000000000U},
                 .out = "",
                 .err = "panic: user: unknown userid 3000000000\n\n",
                 .status = 2,
                 .writes = 0},
        Scenario{.name = "LookupDeniedForTheLargestId",
                 .system = {.uid = 4294967294U, .lookupError = EACCES},
                 .out = "",
                 .err = "panic: user: lookup userid 4294967294: permission "
                        "denied\n\n",
                 .status = 2,
                 .writes = 0},
        Scenario{
            .name = "LookupDenied",
            .system = {.lookupError = EACCES},
            .out = "",
            .err = "panic: user: lookup userid 1000: permission denied\n\n",
            .status = 2,
            .writes = 0},
        Scenario{
            .name = "LookupIoError",
            .system = {.lookupError = EIO},
            .out = "",
            .err = "panic: user: lookup userid 1000: input/output error\n\n",
            .status = 2,
            .writes = 0},
        Scenario{
            .name = "LookupOutOfFiles",
            .system = {.lookupError = EMFILE},
            .out = "",
            .err = "panic: user: lookup userid 1000: too many open files\n\n",
            .status = 2,
            .writes = 0},
        Scenario{
            .name = "LookupErrorWithAnAcronym",
            .system = {.lookupError = 73},
            .out = "",
            .err = "panic: user: lookup userid 1000: RFS specific error\n\n",
            .status = 2,
            .writes = 0},
        Scenario{.name = "LookupUndescribedError",
                 .system = {.lookupError = 4242},
                 .out = "",
                 .err = "panic: user: lookup userid 1000: errno 4242\n\n",
                 .status = 2,
                 .writes = 0},
        Scenario{
            .name = "EntryPastTheBufferCap",
            .system = {.suggestedBufferBytes = 4096, .entryBytes = 1048577},
            .out = "",
            .err = "panic: user: lookup userid 1000: internal buffer exceeds "
                   "1048576 bytes\n\n",
            .status = 2,
            .writes = 0}),
    testing_support::kCaseName);

// A closed standard stream that cannot be kept closed (no /dev/null to put
// in its place) would let a file that the account lookup opens take its
// number, so the run stops before the lookup, reading and writing nothing
// but the report, on standard error when that is open.
TEST(Faults, StopsBeforeTheLookupWhenAClosedStreamCannotBeReserved) {
  const std::string cannot =
      " is closed, and /dev/null cannot be opened in "
      "its place: No such file or directory\n";
  const std::vector<std::pair<std::set<int>, std::string>> cases = {
      {{0}, "vor: standard input" + cannot},
      {{1}, "vor: standard output" + cannot},
      {{2}, ""},
      {{1, 2}, ""}};
  for (const auto& [closed, err] : cases) {
    FakeSystem system{.input = "a\n", .closed = closed, .openError = ENOENT};
    EXPECT_EQ(vor::RunProgram(system.calls()), 1) << *closed.begin();
    EXPECT_EQ(system.err(), err);
    EXPECT_EQ(system.out(), "");
    EXPECT_EQ(system.readAttempts, 0);
    EXPECT_TRUE(system.bufferSizes.empty()) << "the account was looked up";
  }
}

// At a terminal, standard output and standard error share the screen, and
// a run that fails after a prompt would write its report on the prompt's
// line: there the report starts a line of its own. Standard output is the
// same in every case, and where either stream is not a terminal the report
// is as it always was.
TEST(Faults, AReportAtATerminalStartsALineOfItsOwn) {
  const std::string tooLong = "vor: input line is longer than 65535 bytes\n";
  const std::string readError = "vor: read error: Input/output error\n";
  struct TerminalCase {
    std::set<int> terminals;
    int readErrorAtEnd;
    std::string err;
  };
  const std::vector<TerminalCase> cases = {
      {{1, 2}, 0, "\n" + tooLong},
      {{0, 1, 2}, 0, "\n" + tooLong},
      {{2}, 0, tooLong},
      {{1}, 0, tooLong},
      {{}, 0, tooLong},
      {{1, 2}, EIO, "\n" + readError},
      {{0, 2}, EIO, readError},
  };
  for (const TerminalCase& c : cases) {
    FakeSystem system{.input = c.readErrorAtEnd != 0
                                   ? "a\n"
                                   : "a\n" + std::string(65536, 'b'),
                      .readErrorAtEnd = c.readErrorAtEnd,
                      .terminals = c.terminals};
    EXPECT_EQ(vor::RunProgram(system.calls()), 1);
    EXPECT_EQ(system.out(), kOpening + kLineA + "=> ");
    EXPECT_EQ(system.err(), c.err) << c.terminals.size() << " terminals";
  }
  // A failure before the first prompt has no prompt to follow.
  FakeSystem early{
      .input = "a\n", .closed = {0}, .openError = ENOENT, .terminals = {1, 2}};
  EXPECT_EQ(vor::RunProgram(early.calls()), 1);
  EXPECT_EQ(early.err().substr(0, 4), "vor:");
}

TEST(Greeting, InsertsTheLoginNameUnchanged) {
  for (const std::string_view name : {"guest", "%s d\xe9", ""}) {
    EXPECT_EQ(vor::Greeting(name), reference::ExpectedGreeting(name));
  }
  EXPECT_EQ(vor::Greeting("guest") + std::string(vor::kBanner),
            reference::ExpectedOpening("guest"));
}

// Wherever memory runs out, the run ends at once with the report on
// standard error and status 1: nothing is thrown, which would need memory
// too. (What was written before stays as it is; the black-box test of the
// built program checks that.)
TEST(FaultsDeathTest, RunningOutOfMemoryAnywhereEndsTheRunWithAReport) {
  const std::string input =
      "let x = 5;\n" + std::string(5000, 'a') + "\n\xe9 y\n";
  // Runs the program with the `n`th allocation failing (0: none), and
  // returns how many allocations it made. The fake is made before counting
  // starts, so every run allocates alike.
  const auto runFailing = [&input](std::size_t n) {
    FakeSystem system{.input = input};
    const sys::SystemCalls calls = system.calls();
    const std::size_t before = testing_support::AllocationsMade();
    testing_support::FailAllocation(n);
    const int status = vor::RunProgram(calls);
    testing_support::FailAllocation(0);
    EXPECT_EQ(status, 0);
    return testing_support::AllocationsMade() - before;
  };
  const std::size_t allocations = runFailing(0);
  ASSERT_GT(allocations, 5U);
  for (std::size_t n = 1; n <= allocations; ++n) {
    EXPECT_EXIT(
        {
          vor::SetProcessRules();
          runFailing(n);
        },
        testing::ExitedWithCode(1), "^vor: memory exhausted\n$")
        << "allocation " << n;
  }
}

// When memory has run out, the report is written through the real system
// calls, made there and then: making them must need no memory.
TEST(Faults, TheRealSystemCallsAreMadeWithoutAllocating) {
  const std::size_t before = testing_support::AllocationsMade();
  { const sys::SystemCalls calls = sys::RealSystemCalls(); }
  EXPECT_EQ(testing_support::AllocationsMade(), before);
}

// Runs the program with SIGPIPE ignored, and blocked too if `block`, against
// an output whose reader goes before the `failingWrite`th write.
void runAgainstABrokenPipe(bool block, int failingWrite) {
  signal(SIGPIPE, SIG_IGN);
  if (block) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    sigprocmask(SIG_BLOCK, &set, nullptr);
  }
  FakeSystem system{
      .input = "a\n", .failingWrite = failingWrite, .writeError = EPIPE};
  vor::RunProgram(system.calls());
}

// EPIPE without the signal (as when it was ignored or blocked) still ends
// the process by SIGPIPE, at the greeting, the banner or the loop's first
// write alike.
TEST(FaultsDeathTest, BrokenPipeKillsBySigpipeEvenIfIgnoredOrBlocked) {
#ifdef VOR_DEATH_TESTS_FORK_ONLY
  GTEST_FLAG_SET(death_test_style, "fast");
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
  for (const int failingWrite : {1, 2, 3}) {
    EXPECT_EXIT(runAgainstABrokenPipe(false, failingWrite),
                testing::KilledBySignal(SIGPIPE), "")
        << "write " << failingWrite;
    EXPECT_EXIT(runAgainstABrokenPipe(true, failingWrite),
                testing::KilledBySignal(SIGPIPE), "")
        << "write " << failingWrite;
  }
}

}  // namespace
}  // namespace vor
