// Streams a 20 MB session through pipes and checks every byte of the output
// by checksum. The expected output is derived from how the input was
// generated, not from any lexer, so the two are independent.

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/random.hpp"
#include "support/reference.hpp"
#include "support/run_program.hpp"

namespace vor {
namespace {

// 64-bit FNV-1a, fed piece by piece.
struct Checksum {
  std::uint64_t value = 14695981039346656037ULL;
  void add(std::string_view bytes) {
    for (const char c : bytes) {
      value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
  }
};

struct Piece {
  std::string_view text;     // as written in the input
  std::string_view type;     // what it must come out as
  std::string_view literal;  // empty: the text itself
};

// Every piece is followed by white space in the input, so no two pieces
// can merge into one token.
constexpr std::array<Piece, 24> kPieces = {{
    {"let", "LET", ""},       {"fn", "FUNCTION", ""},
    {"if", "IF", ""},         {"else", "ELSE", ""},
    {"return", "RETURN", ""}, {"true", "TRUE", ""},
    {"false", "FALSE", ""},   {"letter", "IDENT", ""},
    {"_x_", "IDENT", ""},     {"Return", "IDENT", ""},
    {"0042", "INT", ""},      {"9", "INT", ""},
    {"==", "==", ""},         {"!=", "!=", ""},
    {"=", "=", ""},           {"!", "!", ""},
    {"(", "(", ""},           {"}", "}", ""},
    {";", ";", ""},           {"<", "<", ""},
    {"?", "ILLEGAL", ""},     {"\xe9", "ILLEGAL", "\xc3\xa9"},
    {"\x7f", "ILLEGAL", ""},  {"\x80", "ILLEGAL", "\xc2\x80"},
}};

constexpr std::array<std::string_view, 3> kGaps = {" ", "\t", " \r "};

std::string tokenLine(const Piece& piece) {
  std::string line = "{Type:";
  line += piece.type;
  line += " Literal:";
  line += piece.literal.empty() ? piece.text : piece.literal;
  line += "}\n";
  return line;
}

TEST(Stream, TwentyMegabytesComeOutExactly) {
  constexpr std::size_t kInputBytes = 20'000'000;
  testing_support::Random random(0x9E3779B97F4A7C15ULL);
  std::string input;
  input.reserve(kInputBytes + 256);
  Checksum expected;
  const passwd* entry = getpwuid(getuid());
  expected.add(reference::ExpectedOpening(entry ? entry->pw_name : ""));
  std::size_t tokenCount = 0;
  while (input.size() < kInputBytes) {
    expected.add("=> ");
    const std::uint32_t tokens = random.below(30);
    for (std::uint32_t i = 0; i < tokens; ++i) {
      const Piece& piece = kPieces[random.below(kPieces.size())];
      input += piece.text;
      input += kGaps[random.below(kGaps.size())];
      expected.add(tokenLine(piece));
    }
    tokenCount += tokens;
    input += random.below(2) == 0 ? "\n" : "\r\n";
  }
  expected.add("=> ");

  Checksum actual;
  std::size_t outBytes = 0;
  const testing_support::RunResult result = testing_support::runProgram(
      VOR_PROGRAM, input, {.onOut = [&](std::string_view piece) {
        actual.add(piece);
        outBytes += piece.size();
      }});
  EXPECT_TRUE(result.exited(0)) << result.status;
  EXPECT_EQ(result.err, "");
  EXPECT_GT(tokenCount, 2'000'000U);
  EXPECT_EQ(actual.value, expected.value) << outBytes << " bytes out";
}

}  // namespace
}  // namespace vor
