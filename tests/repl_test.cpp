#include "repl/repl.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <vor/lexer/lexer.hpp>

#include "repl/line_reader.hpp"
#include "support/allocation_counter.hpp"
#include "support/case_table.hpp"
#include "support/fake_system.hpp"

namespace vor {
namespace {

using testing_support::PrintTo;

using repl::StopReason;
using testing_support::FakeSystem;

// The token line the program writes, as the manual spells it.
std::string tokenLine(std::string_view type, std::string_view literal) {
  return "{Type:" + std::string(type) + " Literal:" + std::string(literal) +
         "}\n";
}

// Each token line of `text`, as FormatTokenLine writes it.
std::vector<std::string> formattedLines(const std::string& text) {
  lexer::Lexer lexer(text);
  std::vector<std::string> lines;
  std::string line(repl::kLongestTokenLineBytes, '\0');
  for (lexer::Lexeme lexeme = lexer.NextLexeme(); !lexeme.end;
       lexeme = lexer.NextLexeme()) {
    lines.push_back(
        line.substr(0, repl::FormatTokenLine(lexer, lexeme, line.data())));
  }
  return lines;
}

// The type, then the literal: the lexeme's bytes as they are, control
// bytes included, but a byte from 128 up in UTF-8 and nothing for EOF.
TEST(FormatTokenLine, WritesTheFieldsByNameWithBytesUnchanged) {
  EXPECT_EQ(
      formattedLines(std::string("let \x1b \xff \x7f != 0\0", 15)),
      (std::vector<std::string>{
          tokenLine("LET", "let"), tokenLine("ILLEGAL", "\x1b"),
          tokenLine("ILLEGAL", "\xc3\xbf"), tokenLine("ILLEGAL", "\x7f"),
          tokenLine("!=", "!="), tokenLine("INT", "0"), tokenLine("EOF", "")}));
}

// A literal short enough is copied from the lexer's text by a fixed number
// of bytes when that many lie before the text's end, and byte by byte when
// not: a name of each length, at the end of a text held in a buffer of
// exactly its size (a read past it fails under ASan), and before more
// bytes, each gives the same line.
TEST(FormatTokenLine, WritesEveryLengthOfLiteralWhereverItEnds) {
  const std::string number = "12345678901234567890";
  std::string line(repl::kLongestTokenLineBytes, '\0');
  for (std::size_t length = 1; length <= 40; ++length) {
    std::string name;
    for (std::size_t i = 0; i < length; ++i) {
      name += static_cast<char>('a' + i % 26);
    }
    const std::vector<std::pair<std::string, std::string>> cases = {
        {name, tokenLine("IDENT", name)},
        {name + " " + number,
         tokenLine("IDENT", name) + tokenLine("INT", number)},
        {"7 " + name, tokenLine("INT", "7") + tokenLine("IDENT", name)},
    };
    for (const auto& [text, expected] : cases) {
      const auto bytes = std::make_unique<char[]>(text.size());
      std::copy(text.begin(), text.end(), bytes.get());
      lexer::Lexer lexer(std::in_place,
                         std::string_view(bytes.get(), text.size()));
      std::string written;
      for (lexer::Lexeme lexeme = lexer.NextLexeme(); !lexeme.end;
           lexeme = lexer.NextLexeme()) {
        written +=
            line.substr(0, repl::FormatTokenLine(lexer, lexeme, line.data()));
      }
      EXPECT_EQ(written, expected) << "text: " << text;
    }
  }
}

// The longest token line any line can make is that of a word of 65,535
// letters: 6 + 5 + 9 + 65535 + 2 bytes. The loop formats each line in a
// buffer of kLongestTokenLineBytes, which must hold it and the longest
// line of every other kind, and writes it whole. (Written out, so that a
// buffer a few bytes short fails here in every build, not only under
// valgrind.)
TEST(FormatTokenLine, TheLoopsBufferHoldsTheLongestTokenLine) {
  const std::string word(65535, 'w');
  EXPECT_EQ(tokenLine("IDENT", word).size(), 65557U);
  EXPECT_GE(repl::kLongestTokenLineBytes, 65557U);
  for (const token::TokenType type : token::kTypes) {
    EXPECT_LE(tokenLine(type, word).size(), repl::kLongestTokenLineBytes)
        << type;
  }
  FakeSystem fake{.input = word + "\n"};
  repl::Start(0, fake.calls());
  EXPECT_EQ(fake.out(), "=> " + tokenLine("IDENT", word) + "=> ");
}

struct SessionCase {
  std::string name;
  std::string input;
  std::string output;  // everything Start writes, prompts included
  StopReason reason = StopReason::kEndOfInput;
};

class Sessions : public testing::TestWithParam<SessionCase> {};

TEST_P(Sessions, WritesExactlyTheExpectedBytes) {
  FakeSystem fake{.input = GetParam().input};
  const repl::Stop stop = repl::Start(0, fake.calls());
  EXPECT_EQ(fake.out(), GetParam().output);
  EXPECT_EQ(stop.reason, GetParam().reason);
  EXPECT_EQ(fake.err(), "");
}

const std::string kLetLine =
    "{Type:LET Literal:let}\n{Type:IDENT Literal:x}\n{Type:= Literal:=}\n"
    "{Type:INT Literal:5}\n{Type:; Literal:;}\n";

INSTANTIATE_TEST_SUITE_P(
    Inputs, Sessions,
    testing::Values(
        SessionCase{"Empty", "", "=> "},
        SessionCase{"OneLine", "let x = 5;\n", "=> " + kLetLine + "=> "},
        SessionCase{"CrlfLikeLf", "let x = 5;\r\n", "=> " + kLetLine + "=> "},
        SessionCase{"LastLineWithoutLf", "let x = 5;",
                    "=> " + kLetLine + "=> "},
        SessionCase{"BlankLinesPromptAgain", "\n\r\n   \t\n", "=> => => => "},
        SessionCase{
            "ZeroByteEndsTheLine", std::string("a\0b\nc\n", 6),
            "=> {Type:IDENT Literal:a}\n=> {Type:IDENT Literal:c}\n=> "},
        SessionCase{"IllegalKeepsGoing", "x = y?\n",
                    "=> {Type:IDENT Literal:x}\n{Type:= Literal:=}\n"
                    "{Type:IDENT Literal:y}\n{Type:ILLEGAL Literal:?}\n=> "},
        SessionCase{"HighBytesAsUtf8", "\xe9\n",
                    "=> {Type:ILLEGAL Literal:\xc3\xa9}\n=> "},
        SessionCase{"LongestLineIsTokenised",
                    std::string(repl::kMaxLineBytes, 'a') + "\n",
                    "=> {Type:IDENT Literal:" +
                        std::string(repl::kMaxLineBytes, 'a') + "}\n=> "},
        // The over-long line gets its prompt and nothing else.
        SessionCase{"OverLongLineStops",
                    "x\n" + std::string(repl::kMaxLineBytes + 1, 'a') + "\ny\n",
                    "=> {Type:IDENT Literal:x}\n=> ",
                    StopReason::kLineTooLong}),
    testing_support::kCaseName);

const std::string kMixedInput =
    "let add = fn(a, b) { return a + b; };\r\n"
    "if (x != 10) { !y } else { z == 3 }\n"
    "\xc3\xa9 \"q\" [] \v\f 007_x\n"
    "\n"
    "true false / * < > - last";

std::string cleanRun() {
  FakeSystem fake{.input = kMixedInput};
  repl::Start(0, fake.calls());
  return fake.out();
}

struct FaultCase {
  std::string name;
  FakeSystem fake;
};

class TransferFaults : public testing::TestWithParam<FaultCase> {};

// Short transfers and interruptions are invisible in the output.
TEST_P(TransferFaults, GiveTheSameBytesAsACleanRun) {
  FakeSystem fake = GetParam().fake;
  fake.input = kMixedInput;
  EXPECT_EQ(repl::Start(0, fake.calls()).reason, StopReason::kEndOfInput);
  EXPECT_EQ(fake.out(), cleanRun());
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, TransferFaults,
    testing::Values(FaultCase{"OneByteReads", {.readChunk = 1}},
                    FaultCase{"OneByteWrites", {.writeChunk = 1}},
                    FaultCase{"InterruptedEveryOtherCall",
                              {.readChunk = 3,
                               .readHiccup = EINTR,
                               .writeChunk = 2,
                               .writeHiccup = EINTR}},
                    FaultCase{"WouldBlockEveryOtherCall",
                              {.readChunk = 1,
                               .readHiccup = EAGAIN,
                               .writeChunk = 1,
                               .writeHiccup = EAGAIN}}),
    testing_support::kCaseName);

TEST(Start, HandlesEveryLineBeforeAReadFailure) {
  FakeSystem fake{.input = "a\nb", .readChunk = 1, .readErrorAtEnd = EIO};
  EXPECT_EQ(repl::Start(0, fake.calls()),
            (repl::Stop{StopReason::kReadFailed, EIO}));
  EXPECT_EQ(fake.out(),
            "=> {Type:IDENT Literal:a}\n=> {Type:IDENT Literal:b}\n=> ");
}

// The loop stops at the failing write: no later write is tried, no more
// input is read.
TEST(Start, StopsAtTheFirstFailedWrite) {
  const std::vector<std::string> writes = {"=> ", tokenLine("IDENT", "a"),
                                           tokenLine("IDENT", "b"), "=> "};
  for (std::size_t failing = 1; failing <= writes.size(); ++failing) {
    FakeSystem fake{.input = "a b\nc\nd\n",
                    .readChunk = 2,
                    .failingWrite = static_cast<int>(failing),
                    .writeError = ENOSPC};
    EXPECT_EQ(repl::Start(0, fake.calls()),
              (repl::Stop{StopReason::kWriteFailed, ENOSPC}));
    EXPECT_EQ(fake.writes, static_cast<int>(failing));
    std::string before;
    for (std::size_t i = 0; i + 1 < failing; ++i) {
      before += writes[i];
    }
    EXPECT_EQ(fake.out(), before) << failing;
    EXPECT_LE(fake.inputUsed, 4U) << failing;
  }
}

// Everything the loop needs lives for the whole run: the reader's buffer
// and the token line's. Each line is lexed where the reader holds it, so
// a run of many lines, longer ones among them (within the reader's first
// buffer), allocates just what a run of the first line alone does. The
// lines are too long for a string to hold inside itself, so that a copy
// of one would allocate, and the fake's output has its room made first,
// so that only the loop's own allocations are counted.
TEST(Start, AllocatesNothingPerLine) {
  const std::string first = "let name_too_long_for_a_small_string = 1;";
  std::string input = first + "\n";
  for (int i = 0; i < 200; ++i) {
    input += i % 2 == 0 ? "let longer_than_the_first_line = fn(a, b) { a };\n"
                        : first + "\r\n";
  }
  const auto allocationsOfARun = [](const std::string& lines) {
    FakeSystem fake{.input = lines, .readChunk = 61};
    fake.written[1].reserve(1 << 20);
    const std::size_t before = testing_support::AllocationsMade();
    repl::Start(0, fake.calls());
    return testing_support::AllocationsMade() - before;
  };
  EXPECT_EQ(allocationsOfARun(input), allocationsOfARun(first + "\n"));
}

}  // namespace
}  // namespace vor
