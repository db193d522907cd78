// The fuzzer picks the bytes and how the reads deliver them (chunk sizes,
// EINTR and EAGAIN between chunks, a read error after some byte). Whatever
// the delivery, each line equals the reference split's next line as it
// arrives, the length limit stops the reader exactly where it must, and the
// reader never reads past an over-long line.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "repl/line_reader.hpp"
#include "support/fake_system.hpp"
#include "support/reference.hpp"

namespace vor {
namespace {

using fuzz_support::Check;

enum class Step : std::uint8_t { kChunk, kInterrupt, kWouldBlock };

struct Delivery {
  std::vector<Step> steps;
  std::vector<std::size_t> chunkSizes;
  std::string bytes;
  std::optional<std::size_t> failAt;  // bytes delivered before EIO, if any
  std::size_t next = 0;               // next step
  std::size_t delivered = 0;          // bytes handed out so far
};

std::size_t available(const Delivery& d) {
  return d.failAt.value_or(d.bytes.size()) - d.delivered;
}

ssize_t deliver(Delivery& d, void* buffer, std::size_t count) {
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
      case Step::kChunk:
        chunk = d.chunkSizes[at];
        break;
    }
  }
  if (available(d) == 0 && d.failAt.has_value()) {
    errno = EIO;
    return -1;
  }
  const std::size_t n = std::min({chunk, count, available(d)});
  std::memcpy(buffer, d.bytes.data() + d.delivered, n);
  d.delivered += n;
  return static_cast<ssize_t>(n);
}

Delivery planDelivery(FuzzedDataProvider& provider) {
  Delivery d;
  const auto steps = provider.ConsumeIntegralInRange<std::size_t>(0, 48);
  for (std::size_t i = 0; i < steps; ++i) {
    d.steps.push_back(
        static_cast<Step>(provider.ConsumeIntegralInRange<int>(0, 2)));
    d.chunkSizes.push_back(
        provider.ConsumeIntegralInRange<std::size_t>(1, 70000));
  }
  const bool fails = provider.ConsumeIntegralInRange<int>(0, 3) == 0;
  const auto failFraction = provider.ConsumeIntegral<std::uint16_t>();
  d.bytes = fuzz_support::BuildText(provider);
  if (fails) {
    d.failAt = d.bytes.size() * failFraction / 0xFFFF;
  }
  return d;
}

int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  Delivery d = planDelivery(provider);
  // The fake's poll always finds the input ready.
  testing_support::FakeSystem system;
  sys::SystemCalls calls = system.calls();
  calls.read = [&d](int, void* buffer, std::size_t count) {
    return deliver(d, buffer, count);
  };
  repl::LineReader reader = repl::NewLineReader(0, calls);

  // Only the bytes before the failure ever arrive, so those are what the
  // reference splits.
  const std::string_view arriving =
      std::string_view(d.bytes).substr(0, d.failAt.value_or(d.bytes.size()));
  reference::LineSplitter splitter{.bytes = arriving};
  repl::Line line;
  reference::NextLine expected;
  for (std::size_t count = 0;; ++count) {
    Check(count <= arriving.size() + 1, "a line per byte at most");
    line = repl::ReadLine(reader);
    expected = reference::TakeLine(splitter);
    if (expected.kind != reference::NextLine::Kind::kLine) {
      break;
    }
    if (line.stop.has_value()) [[unlikely]] {
      fuzz_support::Fail("every line arrives",
                         "line " + std::to_string(count) + " at byte " +
                             std::to_string(expected.start));
    }
    fuzz_support::CheckEqual("the line equals the reference's", expected.text,
                             line.text);
  }

  if (expected.kind == reference::NextLine::Kind::kTooLong) {
    Check(line.stop == repl::Stop{repl::StopReason::kLineTooLong},
          "stops at the over-long line");
    Check(d.delivered <= expected.start + repl::kMaxBufferBytes,
          "reads nothing past the over-long line");
  } else if (d.failAt.has_value()) {
    Check(line.stop == repl::Stop{repl::StopReason::kReadFailed, EIO},
          "reports the read failure after the last line");
  } else {
    Check(line.stop == repl::Stop{repl::StopReason::kEndOfInput},
          "ends at the end of input");
    Check(d.delivered == d.bytes.size(), "reads the whole input");
  }
  Check(repl::ReadLine(reader).stop == line.stop, "the stop is final");
  Check(reader.buffer.size() <= repl::kMaxBufferBytes,
        "the buffer stays bounded");
  return 0;
}

}  // namespace
}  // namespace vor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  return vor::fuzzOneInput(data, size);
}
