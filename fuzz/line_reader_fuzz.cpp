// The fuzzer picks the bytes and how the reads deliver them (chunk sizes,
// EINTR and EAGAIN between chunks, a read error at some point). Whatever
// the delivery, the lines equal a plain reference split of the bytes that
// arrived, and the length limit stops the reader exactly where it must.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "repl/line_reader.hpp"

namespace {

using fuzz_support::check;

enum class Step : std::uint8_t { kChunk, kInterrupt, kWouldBlock, kFail };

struct Delivery {
  std::vector<Step> steps;
  std::vector<std::size_t> chunkSizes;
  std::string bytes;
  std::size_t next = 0;       // next step
  std::size_t delivered = 0;  // bytes handed out so far
  bool failed = false;
};

ssize_t deliver(Delivery& d, void* buffer, std::size_t count) {
  if (d.failed) {
    errno = EIO;
    return -1;
  }
  std::size_t chunk = count;
  if (d.next < d.steps.size()) {
    const std::size_t at = d.next++;
    switch (d.steps[at]) {
      case Step::kInterrupt:
        errno = EINTR;
        return -1;
      case Step::kWouldBlock:
        errno = EAGAIN;
        return -1;
      case Step::kFail:
        d.failed = true;
        errno = EIO;
        return -1;
      case Step::kChunk:
        chunk = d.chunkSizes[at];
        break;
    }
  }
  const std::size_t n = std::min({chunk, count, d.bytes.size() - d.delivered});
  std::memcpy(buffer, d.bytes.data() + d.delivered, n);
  d.delivered += n;
  return static_cast<ssize_t>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider provider(data, size);
  Delivery d;
  const auto steps = provider.ConsumeIntegralInRange<std::size_t>(0, 48);
  for (std::size_t i = 0; i < steps; ++i) {
    d.steps.push_back(
        static_cast<Step>(provider.ConsumeIntegralInRange<int>(0, 3)));
    d.chunkSizes.push_back(
        provider.ConsumeIntegralInRange<std::size_t>(1, 70000));
  }
  d.bytes = fuzz_support::buildText(provider);

  repl::SystemCalls calls{
      .read = [&d](int, void* buffer,
                   std::size_t count) { return deliver(d, buffer, count); },
      .write = {},
      .poll = [](pollfd*, nfds_t, int) { return 1; }};
  repl::LineReader reader = repl::NewLineReader(0, calls);

  std::vector<std::string> lines;
  repl::Line line;
  while ((line = repl::ReadLine(reader)).status == repl::LineStatus::kLine) {
    lines.emplace_back(line.text);
    check(lines.size() <= d.bytes.size() + 1, "a line per byte at most");
  }
  check(repl::ReadLine(reader).status == line.status, "the stop is final");

  // Every byte up to the failure arrived, so the reference splits those.
  const fuzz_support::ReferenceSplit expected = fuzz_support::splitLines(
      std::string_view(d.bytes).substr(0, d.delivered));
  check(lines == expected.lines, "lines equal the reference split");
  if (expected.tooLong) {
    check(line.status == repl::LineStatus::kLineTooLong,
          "stops at the long line");
    check(d.delivered <= expected.tooLongAt + repl::kMaxBufferBytes,
          "reads nothing past the long line");
  } else if (d.failed) {
    check(line.status == repl::LineStatus::kReadFailed && line.error == EIO,
          "reports the read failure");
  } else {
    check(line.status == repl::LineStatus::kEndOfInput, "ends at end of input");
    check(d.delivered == d.bytes.size(), "reads the whole input");
  }
  check(reader.buffer.size() <= repl::kMaxBufferBytes,
        "the buffer stays bounded");
  return 0;
}
