#include "repl/line_reader.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "support/case_table.hpp"
#include "support/fake_system.hpp"

namespace vor {
namespace {

using testing_support::PrintTo;

using repl::Stop;
using repl::StopReason;
using testing_support::FakeSystem;

struct Split {
  std::vector<std::string> lines;
  Stop stop{};

  friend bool operator==(const Split&, const Split&) = default;
};

void PrintTo(const Split& split, std::ostream* os) {
  *os << split.lines.size() << " lines, stop "
      << static_cast<int>(split.stop.reason) << " errno " << split.stop.error;
  for (const std::string& line : split.lines) {
    *os << "\n  [" << line.size() << "] "
        << testing::PrintToString(line.substr(0, 40));
  }
}

Split splitAll(FakeSystem& fake) {
  repl::LineReader reader = repl::NewLineReader(0, fake.calls());
  Split split;
  for (;;) {
    const repl::Line line = repl::ReadLine(reader);
    if (line.stop.has_value()) {
      split.stop = *line.stop;
      return split;
    }
    split.lines.emplace_back(line.text);
  }
}

const std::string kLongest(repl::kMaxLineBytes, 'a');
const std::string kTooLong(repl::kMaxLineBytes + 1, 'a');

struct SplitCase {
  std::string name;
  std::string input;
  Split expected;
};

class LineReaderTable : public testing::TestWithParam<SplitCase> {};

// Each input is fed whole, one byte a read, and in odd-sized chunks, so that
// line ends and CRLF pairs also fall across read boundaries.
TEST_P(LineReaderTable, SplitsTheSameWhateverTheReadSizes) {
  for (const std::size_t chunk :
       {std::size_t{1}, std::size_t{7}, std::size_t{5000},
        std::numeric_limits<std::size_t>::max()}) {
    FakeSystem fake{.input = GetParam().input, .readChunk = chunk};
    EXPECT_EQ(splitAll(fake), GetParam().expected) << "read chunk " << chunk;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LineReaderTable,
    testing::Values(
        SplitCase{"Empty", "", {{}}},
        SplitCase{"OneLine", "let x = 5;\n", {{"let x = 5;"}}},
        SplitCase{"NoExtraLineAfterFinalLf", "a\nb\n", {{"a", "b"}}},
        SplitCase{"LastLineWithoutLf", "a\nb", {{"a", "b"}}},
        SplitCase{"EmptyLines", "\n\n\n", {{"", "", ""}}},
        SplitCase{"CrlfDropsOneCr", "a\r\nb\r\r\n", {{"a", "b\r"}}},
        SplitCase{"InnerCrStays", "a\rb\n", {{"a\rb"}}},
        SplitCase{"FinalCrWithoutLfDropped", "a\r\nb\r", {{"a", "b"}}},
        SplitCase{"LoneCrIsAnEmptyLine", "\r", {{""}}},
        SplitCase{"ZeroByteStaysInLine",
                  std::string("a\0b\n", 4),
                  {{std::string("a\0b", 3)}}},
        SplitCase{"LongestLineWithLf", kLongest + "\nz\n", {{kLongest, "z"}}},
        SplitCase{"LongestLineWithoutLf", "x\n" + kLongest, {{"x", kLongest}}},
        // The CR before the LF counts towards the limit.
        SplitCase{"LongestLineCountsItsCr",
                  kLongest.substr(1) + "\r\n",
                  {{kLongest.substr(1)}}},
        SplitCase{"CrPushesLineOverLimit",
                  kLongest + "\r\nz\n",
                  {{}, {StopReason::kLineTooLong}}},
        SplitCase{"TooLongWithLf",
                  "x\n" + kTooLong + "\nnever\n",
                  {{"x"}, {StopReason::kLineTooLong}}},
        SplitCase{"TooLongWithoutLf",
                  "x\n" + kTooLong,
                  {{"x"}, {StopReason::kLineTooLong}}}),
    testing_support::kCaseName);

// Lines already received, and a last partial line, come before the failure.
TEST(LineReader, DeliversEveryLineBeforeAReadFailure) {
  FakeSystem fake{.input = "a\nb", .readChunk = 1, .readErrorAtEnd = EIO};
  EXPECT_EQ(splitAll(fake),
            (Split{{"a", "b"}, {StopReason::kReadFailed, EIO}}));
}

TEST(LineReader, RetriesInterruptedReadsAndWaitsOnNonBlockingInput) {
  for (const int hiccup : {EINTR, EAGAIN}) {
    FakeSystem fake{.input = "a\nbc\n", .readChunk = 2, .readHiccup = hiccup};
    EXPECT_EQ(splitAll(fake), (Split{{"a", "bc"}})) << hiccup;
    EXPECT_EQ(fake.polls > 0, hiccup == EAGAIN) << hiccup;
  }
}

// An over-long line stops the reader for good: nothing after it is read.
TEST(LineReader, ReadsNothingPastAnOverLongLine) {
  FakeSystem fake{.input = kTooLong + "\nmore\n"};
  repl::LineReader reader = repl::NewLineReader(0, fake.calls());
  const Stop tooLong{StopReason::kLineTooLong};
  EXPECT_EQ(repl::ReadLine(reader).stop, tooLong);
  EXPECT_EQ(repl::ReadLine(reader).stop, tooLong);
  EXPECT_EQ(fake.inputUsed, repl::kMaxBufferBytes);
  EXPECT_EQ(reader.buffer.size(), repl::kMaxBufferBytes);
}

// The buffer grows only as far as the lines need.
TEST(LineReader, GrowsTheBufferByDoublingFrom4KiB) {
  FakeSystem fake{.input = std::string(5000, 'a') + "\n"};
  repl::LineReader reader = repl::NewLineReader(0, fake.calls());
  EXPECT_EQ(reader.buffer.size(), 4096U);
  EXPECT_EQ(repl::ReadLine(reader).text.size(), 5000U);
  EXPECT_EQ(reader.buffer.size(), 8192U);
}

// Each line length against the buffer it needs, line and LF: the first
// power of two from 4 KiB up that holds both, never more, and 64 KiB at
// most. A buffer that grew in steps of another size would differ on most.
TEST(LineReader, GrowsToTheFirstDoublingThatHoldsTheLineAndItsLf) {
  const std::vector<std::pair<std::size_t, std::size_t>> cases = {
      {1, 4096},      {4095, 4096},   {4096, 8192},   {8191, 8192},
      {8192, 16384},  {9000, 16384},  {12288, 16384}, {20000, 32768},
      {32767, 32768}, {40000, 65536}, {65535, 65536}};
  for (const auto& [length, bufferBytes] : cases) {
    FakeSystem fake{.input = std::string(length, 'a') + "\nb\n"};
    repl::LineReader reader = repl::NewLineReader(0, fake.calls());
    EXPECT_EQ(repl::ReadLine(reader).text.size(), length);
    EXPECT_EQ(reader.buffer.size(), bufferBytes) << length << " bytes";
  }
}

}  // namespace
}  // namespace vor
