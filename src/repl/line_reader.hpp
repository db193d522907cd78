// Splits a byte stream into lines for the loop. One reader serves a whole
// run: bytes read beyond the current line wait in its buffer for the next.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "repl/stop.hpp"
#include "sys/system_calls.hpp"

namespace vor::repl {

// The longest line the reader holds, counting a CR before the LF (or every
// byte of a last line without LF). The buffer, which starts at 4 KiB and
// doubles as lines need it, stops at one byte more, room for the line and
// its LF, so memory stays bounded whatever the input.
inline constexpr std::size_t kMaxLineBytes = 65535;
inline constexpr std::size_t kInitialBufferBytes = 4096;
inline constexpr std::size_t kMaxBufferBytes = kMaxLineBytes + 1;

// The next line, or why there is none: the end of input, a line over
// kMaxLineBytes (nothing more is read), or a read failure with its errno
// (after every line before it).
struct Line {
  // Without its LF and the one CR before it; valid until the next ReadLine.
  std::string_view text;
  std::optional<Stop> stop;  // set when there is no line
};

struct LineReader {
  sys::SystemCalls calls;
  int fd = 0;
  std::vector<char> buffer;  // its size is the reader's capacity
  std::size_t begin = 0;     // first byte not yet handed out
  std::size_t end = 0;       // one past the last byte read
  bool inputEnded = false;
  bool lineTooLong = false;
  int readError = 0;
};

// A reader over `fd`, reading through `calls`.
LineReader NewLineReader(int fd, sys::SystemCalls calls);

// Returns the next line, or why there is none. A last line without LF is
// still a line; the lines before a read failure are all delivered first.
// Once a stop is returned, the same stop is returned again.
Line ReadLine(LineReader& reader);

}  // namespace vor::repl
