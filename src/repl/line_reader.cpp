#include "repl/line_reader.hpp"

#include <cstring>
#include <span>
#include <utility>

#include "sys/io.hpp"

namespace vor::repl {
namespace {

// A CR right before the line end belongs to the line ending (CRLF input),
// not to the line.
std::string_view withoutFinalCarriageReturn(std::string_view text) {
  if (!text.empty() && text.back() == '\r') {
    text.remove_suffix(1);
  }
  return text;
}

// The buffer grows by doubling, and stops once it has reached the largest
// size; that size is exactly kMaxBufferBytes, and never passed, only if
// doubling the first size reaches it.
constexpr bool doublingReaches(std::size_t size, std::size_t target) {
  while (size < target) {
    size *= 2;
  }
  return size == target;
}
static_assert(doublingReaches(kInitialBufferBytes, kMaxBufferBytes),
              "the largest buffer must be the first one doubled");

// Makes room after the buffered bytes: moves the unread bytes to the front,
// then doubles the buffer if they still fill it. Returns false when the
// buffer is already at its limit and full, that is, the line is too long.
bool makeRoom(LineReader& reader) {
  const std::size_t pending = reader.end - reader.begin;
  if (reader.begin > 0) {
    std::memmove(reader.buffer.data(), reader.buffer.data() + reader.begin,
                 pending);
    reader.begin = 0;
    reader.end = pending;
  }
  if (reader.end < reader.buffer.size()) {
    return true;
  }
  if (reader.buffer.size() >= kMaxBufferBytes) {
    return false;
  }
  reader.buffer.resize(reader.buffer.size() * 2);
  return true;
}

// Makes one read into the room after the buffered bytes.
void readMore(LineReader& reader) {
  const sys::Transfer result = sys::ReadSome(
      reader.calls, reader.fd, std::span(reader.buffer).subspan(reader.end));
  reader.end += result.bytes;
  if (result.bytes == 0) {
    reader.inputEnded = true;
    reader.readError = result.error;
  }
}

Line takeLine(LineReader& reader, std::size_t lineEnd, std::size_t next) {
  const std::string_view text(reader.buffer.data() + reader.begin,
                              lineEnd - reader.begin);
  reader.begin = next;
  return {.text = withoutFinalCarriageReturn(text), .stop = std::nullopt};
}

Line stopped(StopReason reason, int error = 0) {
  return {.text = {}, .stop = Stop{.reason = reason, .error = error}};
}

}  // namespace

LineReader NewLineReader(int fd, sys::SystemCalls calls) {
  return {.calls = std::move(calls),
          .fd = fd,
          .buffer = std::vector<char>(kInitialBufferBytes)};
}

Line ReadLine(LineReader& reader) {
  if (reader.lineTooLong) {
    return stopped(StopReason::kLineTooLong);
  }
  std::size_t scanned = reader.begin;
  for (;;) {
    const char* data = reader.buffer.data();
    if (const void* lineFeed =
            std::memchr(data + scanned, '\n', reader.end - scanned)) {
      const auto at =
          static_cast<std::size_t>(static_cast<const char*>(lineFeed) - data);
      return takeLine(reader, at, at + 1);
    }
    if (reader.inputEnded) {
      if (reader.begin < reader.end) {
        return takeLine(reader, reader.end, reader.end);
      }
      if (reader.readError != 0) {
        return stopped(StopReason::kReadFailed, reader.readError);
      }
      return stopped(StopReason::kEndOfInput);
    }
    scanned = reader.end - reader.begin;
    if (!makeRoom(reader)) {
      // Nothing after an over-long line is read: its end is unknown, so
      // whatever follows could not be split into lines correctly.
      reader.lineTooLong = true;
      return stopped(StopReason::kLineTooLong);
    }
    readMore(reader);
  }
}

}  // namespace vor::repl
