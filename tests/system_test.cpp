/*
 * Checks that a write is carried through to its end and that failures come back as errno values,
 * with the system calls scripted rather than real. Each row of the table pairs a fake system with
 * the error, the output and the poll count it must lead to, and one test body runs every row. The
 * remaining tests cover a write that takes nothing, reads, and error texts.
 */
#include "repl/system.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "fake_system.hpp"

namespace {

using testing_support::FakeSystem;

struct WriteCase {
  std::string name;
  FakeSystem fake;
  int expectedError;
  // On failure this is what was accepted before it: with chunks of 4 and the third write failing,
  // two writes leave the 8 bytes "hello, w".
  std::string expectedOut;
  // The 13 bytes in chunks of 5 take three writes (5, 5, 3), so EAGAIN costs three polls, while
  // EINTR is retried without polling.
  int expectedPolls;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteAllTable : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteAllTable, WritesEverythingOrReportsTheFirstFailure) {
  // The parameter is const, so the run changes its own copy, whose output and polls are read
  // afterwards.
  FakeSystem fake = GetParam().fake;
  EXPECT_EQ(repl::WriteAll(fake.calls(), STDOUT_FILENO, "hello, world\n"),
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
    [](const testing::TestParamInfo<WriteCase>& info) {
      return info.param.name;
    });

// A write that takes nothing and reports nothing must not spin forever.
TEST(WriteAll, TreatsAWriteOfNothingAsAFullDevice) {
  int calls = 0;
  repl::SystemCalls system{
      .read = {},
      .write = [&calls](int, const void*, std::size_t) -> ssize_t {
        ++calls;
        return 0;
      },
      .poll = {}};
  EXPECT_EQ(repl::WriteAll(system, STDOUT_FILENO, "x"), ENOSPC);
  EXPECT_EQ(calls, 1);
}

TEST(ReadSome, ReportsEndOfInputAndFailuresApart) {
  FakeSystem ended{.input = ""};
  char buffer[8];
  const repl::ReadResult end = repl::ReadSome(ended.calls(), 0, buffer);
  EXPECT_EQ(end.bytes, 0U);
  EXPECT_EQ(end.error, 0);

  // The interruption must be retried, so EIO is reported and not EINTR; with no bytes either way,
  // only the error tells failure from end.
  FakeSystem failing{.input = "", .readHiccup = EINTR, .readErrorAtEnd = EIO};
  const repl::ReadResult failed = repl::ReadSome(failing.calls(), 0, buffer);
  EXPECT_EQ(failed.bytes, 0U);
  EXPECT_EQ(failed.error, EIO);
}

TEST(ErrorText, GivesTheSystemDescriptionOrTheNumber) {
  EXPECT_EQ(repl::ErrorText(ENOSPC), "No space left on device");
  EXPECT_EQ(repl::ErrorText(EPIPE), "Broken pipe");
  EXPECT_EQ(repl::ErrorText(4242), "errno 4242");
  EXPECT_EQ(repl::ErrorText(-1), "errno -1");
}

}  // namespace
