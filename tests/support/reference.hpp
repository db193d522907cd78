// Plain models of the lexer, the line reader and a whole session, written
// from the rules alone, for the tests and the fuzz targets to compare the
// real code with: the plain statement of the rules the code is held to.
// They are written for plainness, not speed, and share nothing with the code
// under test but the token model. The fuzz targets build them without
// coverage instrumentation, so that checking costs little of a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <vor/token/token.hpp>

namespace vor::reference {

// The lexer, one byte at a time, as a record of the fields that the real
// lexer's accessors read (input, pos, nextPos, ch), and where the token
// last returned starts.
struct Lexer {
  std::string input;
  std::int64_t pos = 0;
  std::int64_t nextPos = 1;
  unsigned char ch = 0;
  // The index of the first byte not yet consumed: the byte that `ch` holds,
  // or the text's length once every byte is consumed.
  std::int64_t unread = 0;
  std::int64_t tokenOffset = 0;  // where the last token starts, at `unread`
};

Lexer New(std::string text);

// The next token, and the lexer moved past it.
token::Token NextToken(Lexer& lexer);

// True once every byte is consumed: each later call yields EOF and changes
// nothing.
bool AtTheEnd(const Lexer& lexer);

// The longest line the reader holds, a CR before the LF counted.
inline constexpr std::size_t kMaxLineBytes = 65535;

// Splits bytes into lines one at a time: LF ends a line, one CR before it
// is dropped, a last line without LF is kept (less one final CR), and a line
// over kMaxLineBytes stops the split.
struct LineSplitter {
  std::string_view bytes;
  std::size_t next = 0;  // where the next line starts
};

struct NextLine {
  enum class Kind { kLine, kEnd, kTooLong } kind = Kind::kEnd;
  std::string text;       // for kLine
  std::size_t start = 0;  // where the line (or the over-long line) starts
};

NextLine TakeLine(LineSplitter& splitter);

// The greeting line for `loginName`, and the greeting with the banner after
// it: what a run writes before its first prompt.
std::string ExpectedGreeting(std::string_view loginName);
std::string ExpectedOpening(std::string_view loginName);

// The standard output of a whole run over `input` by the user `loginName`,
// as the write calls should make it, and how the run ends.
struct Session {
  std::string out;
  std::vector<std::size_t> writeEnds;  // where each write call's bytes end
  bool lineTooLong = false;
};

Session ExpectedSession(std::string_view loginName, std::string_view input);

// `text` with every byte outside printable ASCII as \xNN, for reports.
std::string Escaped(std::string_view text);

// A token as (type, "literal"), escaped, for reports.
std::string Describe(const token::Token& tok);

}  // namespace vor::reference
