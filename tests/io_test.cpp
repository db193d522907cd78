#include "sys/io.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/case_table.hpp"
#include "support/fake_system.hpp"

namespace vor {
namespace {

using testing_support::PrintTo;

using testing_support::FakeSystem;

struct WriteCase {
  std::string name;
  FakeSystem fake;
  int expectedError;
  std::string expectedOut;
  int expectedPolls;
};

class WriteAllTable : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteAllTable, WritesEverythingOrReportsTheFirstFailure) {
  FakeSystem fake = GetParam().fake;
  EXPECT_EQ(sys::WriteAll(fake.calls(), STDOUT_FILENO, "hello, world\n"),
            GetParam().expectedError);
  EXPECT_EQ(fake.out(), GetParam().expectedOut);
  EXPECT_EQ(fake.polls, GetParam().expectedPolls);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, WriteAllTable,
    testing::Values(
        WriteCase{"Whole", {}, 0, "hello, world\n", 0},
        WriteCase{
            "PartialWritesContinue", {.writeChunk = 1}, 0, "hello, world\n", 0},
        WriteCase{"InterruptedWritesRetried",
                  {.writeChunk = 5, .writeHiccup = EINTR},
                  0,
                  "hello, world\n",
                  0},
        WriteCase{"NonBlockingOutputWaitedFor",
                  {.writeChunk = 5, .writeHiccup = EAGAIN},
                  0,
                  "hello, world\n",
                  3},
        WriteCase{"BrokenPipeReported",
                  {.failingWrite = 1, .writeError = EPIPE},
                  EPIPE,
                  "",
                  0},
        WriteCase{"FailureAfterPartialWrite",
                  {.writeChunk = 4, .failingWrite = 3, .writeError = ENOSPC},
                  ENOSPC,
                  "hello, w",
                  0}),
    testing_support::kCaseName);

// A write that takes nothing and reports nothing must not spin forever.
TEST(WriteAll, TreatsAWriteOfNothingAsAFullDevice) {
  FakeSystem fake;
  sys::SystemCalls system = fake.calls();
  int calls = 0;
  system.write = [&calls](int, const void*, std::size_t) -> ssize_t {
    ++calls;
    return 0;
  };
  EXPECT_EQ(sys::WriteAll(system, STDOUT_FILENO, "x"), ENOSPC);
  EXPECT_EQ(calls, 1);
}

// Nothing to write is no call at all: a write of 0 bytes could report
// nothing written and be taken for a full device.
TEST(WriteAll, MakesNoCallForNoBytes) {
  FakeSystem fake;
  EXPECT_EQ(sys::WriteAll(fake.calls(), STDOUT_FILENO, ""), 0);
  EXPECT_EQ(fake.writes, 0);
}

struct PollCase {
  std::string name;
  int pollError;
  int expectedError;  // 0: the whole transfer goes through
};

class PollFailures : public testing::TestWithParam<PollCase> {};

// While a non-blocking descriptor is waited for, an interrupted poll is
// retried; any other failure of poll ends the transfer with its error
// instead of going round again.
TEST_P(PollFailures, AreRetriedWhenInterruptedAndEndTheTransferOtherwise) {
  const PollCase& c = GetParam();
  FakeSystem writer{.writeChunk = 5,
                    .writeHiccup = EAGAIN,
                    .pollError = c.pollError,
                    .pollFailures = 1};
  EXPECT_EQ(sys::WriteAll(writer.calls(), STDOUT_FILENO, "hello, world\n"),
            c.expectedError);
  EXPECT_EQ(writer.out(), c.expectedError == 0 ? "hello, world\n" : "");

  FakeSystem reader{.input = "abc",
                    .readHiccup = EAGAIN,
                    .pollError = c.pollError,
                    .pollFailures = 1};
  char buffer[8];
  const sys::Transfer read = sys::ReadSome(reader.calls(), 0, buffer);
  EXPECT_EQ(read.error, c.expectedError);
  EXPECT_EQ(read.bytes, c.expectedError == 0 ? 3U : 0U);
  // One failed poll, and one more only where it was retried.
  EXPECT_EQ(reader.polls, c.expectedError == 0 ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Errors, PollFailures,
                         testing::Values(PollCase{"Interrupted", EINTR, 0},
                                         PollCase{"OutOfMemory", ENOMEM,
                                                  ENOMEM}),
                         testing_support::kCaseName);

struct HangUpCase {
  std::string name;
  short revents;
};

class HangUps : public testing::TestWithParam<HangUpCase> {};

// After poll has reported a hang-up or an error it returns at once: a
// descriptor that still cannot take or give a byte ends the transfer with
// EIO after a bounded number of calls, instead of being polled forever
// (which the fake turns into ELOOP), also when poll reports the readiness
// asked for beside the hang-up, where polling again on every EAGAIN would
// spin.
TEST_P(HangUps, EndATransferThatNeverProgresses) {
  FakeSystem writer{.failingWrite = 1,
                    .writeError = EAGAIN,
                    .pollRevents = GetParam().revents};
  EXPECT_EQ(sys::WriteAll(writer.calls(), STDOUT_FILENO, "x"), EIO);
  EXPECT_EQ(writer.polls, sys::kCallsAfterHangUp);
  EXPECT_EQ(writer.writes, sys::kCallsAfterHangUp + 1);

  FakeSystem reader{
      .input = "", .readErrorAtEnd = EAGAIN, .pollRevents = GetParam().revents};
  char buffer[8];
  EXPECT_EQ(sys::ReadSome(reader.calls(), 0, buffer).error, EIO);
  EXPECT_EQ(reader.polls, sys::kCallsAfterHangUp);
  EXPECT_EQ(reader.readAttempts, sys::kCallsAfterHangUp + 1);
}

// A descriptor that says "try again" a few times after a hang-up, then
// moves bytes, is not failed: up to the bound, every call is let through.
TEST_P(HangUps, LetATransferThatProgressesThrough) {
  for (const int wouldBlock : {1, 3, sys::kCallsAfterHangUp}) {
    FakeSystem writer{.writesWouldBlock = wouldBlock,
                      .pollRevents = GetParam().revents};
    EXPECT_EQ(sys::WriteAll(writer.calls(), STDOUT_FILENO, "hello\n"), 0)
        << wouldBlock;
    EXPECT_EQ(writer.out(), "hello\n") << wouldBlock;

    FakeSystem reader{.input = "abc",
                      .readsWouldBlock = wouldBlock,
                      .pollRevents = GetParam().revents};
    char buffer[8];
    EXPECT_EQ(sys::ReadSome(reader.calls(), 0, buffer).bytes, 3U) << wouldBlock;
  }
  // One call more than the bound is the first that fails.
  FakeSystem writer{.writesWouldBlock = sys::kCallsAfterHangUp + 1,
                    .pollRevents = GetParam().revents};
  EXPECT_EQ(sys::WriteAll(writer.calls(), STDOUT_FILENO, "hello\n"), EIO);
}

// The bound as the documents state it, written out rather than taken from
// the constant: 16 calls that say "try again" after a hang-up are let
// through, and the 17th fails the transfer, for reads and writes alike.
TEST_P(HangUps, FailTheSeventeenthCallWithoutProgress) {
  for (const auto& [wouldBlock, error] :
       {std::pair{16, 0}, std::pair{17, EIO}}) {
    FakeSystem writer{.writesWouldBlock = wouldBlock,
                      .pollRevents = GetParam().revents};
    EXPECT_EQ(sys::WriteAll(writer.calls(), STDOUT_FILENO, "hello\n"), error)
        << wouldBlock << " calls say EAGAIN";

    FakeSystem reader{.input = "abc",
                      .readsWouldBlock = wouldBlock,
                      .pollRevents = GetParam().revents};
    char buffer[8];
    EXPECT_EQ(sys::ReadSome(reader.calls(), 0, buffer).error, error)
        << wouldBlock << " calls say EAGAIN";
  }
}

// Every byte moved starts the count again: a long write that moves one
// byte between hang-up reports goes through.
TEST_P(HangUps, CountOnlyCallsInARowWithoutProgress) {
  const std::string text(4 * sys::kCallsAfterHangUp, 'x');
  FakeSystem writer{.writeChunk = 1,
                    .writeHiccup = EAGAIN,
                    .pollRevents = GetParam().revents};
  EXPECT_EQ(sys::WriteAll(writer.calls(), STDOUT_FILENO, text), 0);
  EXPECT_EQ(writer.out(), text);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, HangUps,
    testing::Values(HangUpCase{"HangUp", POLLHUP}, HangUpCase{"Error", POLLERR},
                    HangUpCase{"InvalidDescriptor", POLLNVAL},
                    HangUpCase{"ReadyAndHungUp", POLLIN | POLLOUT | POLLHUP},
                    HangUpCase{"ReadyWithAnError", POLLIN | POLLOUT | POLLERR}),
    testing_support::kCaseName);

// A wait that poll ends with readiness alone is a real wait: however often
// the call then still says "try again", the transfer goes on.
TEST(WriteAll, WaitsAsLongAsPollReportsOnlyReadiness) {
  FakeSystem writer{.writesWouldBlock = 10 * sys::kCallsAfterHangUp};
  EXPECT_EQ(sys::WriteAll(writer.calls(), STDOUT_FILENO, "x"), 0);
  EXPECT_EQ(writer.out(), "x");
}

TEST(ReadSome, ReportsEndOfInputAndFailuresApart) {
  FakeSystem ended{.input = ""};
  char buffer[8];
  const sys::Transfer end = sys::ReadSome(ended.calls(), 0, buffer);
  EXPECT_EQ(end.bytes, 0U);
  EXPECT_EQ(end.error, 0);

  FakeSystem failing{.input = "", .readHiccup = EINTR, .readErrorAtEnd = EIO};
  const sys::Transfer failed = sys::ReadSome(failing.calls(), 0, buffer);
  EXPECT_EQ(failed.bytes, 0U);
  EXPECT_EQ(failed.error, EIO);
}

// A closed standard stream is given /dev/null, opened in the direction the
// program does not use that stream, so that using it still fails with
// EBADF; an open one is left alone.
TEST(ReserveStandardDescriptors, OpensEachClosedStreamTheOtherWay) {
  using Opened = std::vector<std::pair<std::string, int>>;
  const std::vector<std::pair<std::set<int>, Opened>> cases = {
      {{}, {}},
      {{0}, {{"/dev/null", O_WRONLY}}},
      {{1}, {{"/dev/null", O_RDONLY}}},
      {{2}, {{"/dev/null", O_RDONLY}}},
      {{0, 1, 2},
       {{"/dev/null", O_WRONLY},
        {"/dev/null", O_RDONLY},
        {"/dev/null", O_RDONLY}}}};
  for (const auto& [closed, opened] : cases) {
    FakeSystem fake{.closed = closed};
    EXPECT_FALSE(sys::ReserveStandardDescriptors(fake.calls()).has_value());
    EXPECT_EQ(fake.opened, opened) << closed.size() << " closed";
    EXPECT_TRUE(fake.closed.empty());
  }
}

// Where /dev/null cannot be opened, the first closed descriptor is
// reported, and nothing more is opened: it would take that number.
TEST(ReserveStandardDescriptors, ReportsTheFirstThatCannotBeReserved) {
  const std::vector<std::pair<std::set<int>, int>> cases = {
      {{0}, 0}, {{1}, 1}, {{2}, 2}, {{1, 2}, 1}, {{0, 1, 2}, 0}};
  for (const auto& [closed, first] : cases) {
    FakeSystem fake{.closed = closed, .openError = ENOENT};
    const std::optional<sys::ReserveFailure> failure =
        sys::ReserveStandardDescriptors(fake.calls());
    ASSERT_TRUE(failure.has_value()) << closed.size() << " closed";
    EXPECT_EQ(failure->fd, first);
    EXPECT_EQ(failure->error, ENOENT);
    EXPECT_EQ(fake.opened.size(), 1U);
  }
}

// Only EBADF says that a descriptor is closed: an open one whose fstat
// fails for another reason is left alone, and nothing is opened.
TEST(ReserveStandardDescriptors, TakesOnlyEbadfForAClosedStream) {
  for (const int error : {EIO, EOVERFLOW, ENOMEM, EACCES}) {
    FakeSystem fake{.fstatError = error};
    EXPECT_FALSE(sys::ReserveStandardDescriptors(fake.calls()).has_value())
        << sys::ErrorText(error);
    EXPECT_TRUE(fake.opened.empty()) << sys::ErrorText(error);
  }
}

TEST(ErrorText, GivesTheSystemDescriptionOrTheNumber) {
  EXPECT_EQ(sys::ErrorText(ENOSPC), "No space left on device");
  EXPECT_EQ(sys::ErrorText(EPIPE), "Broken pipe");
  EXPECT_EQ(sys::ErrorText(4242), "errno 4242");
  EXPECT_EQ(sys::ErrorText(-1), "errno -1");
}

}  // namespace
}  // namespace vor
