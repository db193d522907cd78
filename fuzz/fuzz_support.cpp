#include "fuzz_support.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "support/reference.hpp"

namespace vor::fuzz_support {

void Fail(std::string_view what, std::string_view details) {
  std::fprintf(stderr, "property violated: %.*s\n%.*s\n",
               static_cast<int>(what.size()), what.data(),
               static_cast<int>(details.size()), details.data());
  std::abort();
}

void CheckEqual(std::string_view what, std::string_view expected,
                std::string_view actual) {
  if (expected == actual) [[likely]] {
    return;
  }
  const auto [e, a] = std::mismatch(expected.begin(), expected.end(),
                                    actual.begin(), actual.end());
  const auto at = static_cast<std::size_t>(e - expected.begin());
  const std::size_t from = at > 40 ? at - 40 : 0;
  Fail(
      what,
      "first difference at byte " + std::to_string(at) + " of " +
          std::to_string(expected.size()) + " expected, " +
          std::to_string(actual.size()) + " actual\n  expected: " +
          reference::Escaped(expected.substr(from, 80)) + "\n  actual:   " +
          reference::Escaped(actual.substr(std::min(from, actual.size()), 80)));
}

namespace {

// A run's length: mostly right at the line limit, where an off-by-one would
// show, else anywhere up to past it.
std::size_t runLength(FuzzedDataProvider& data) {
  return data.ConsumeBool()
             ? data.ConsumeIntegralInRange<std::size_t>(65530, 65540)
             : data.ConsumeIntegralInRange<std::size_t>(1, 70000);
}

// Appends a run of one byte. Letters, digits and white space make one token
// or none however long the run is, so those runs reach the line limit. Any
// other byte makes a token line, or for LF a line, per byte: such runs stay
// short, for a run at the limit would cost a hundred usual runs, and the
// fuzzer, which keeps and mutates what it finds, would soon spend most of
// its time on them.
void appendRun(std::string& text, FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: {
      const auto byte =
          static_cast<char>(data.ConsumeIntegral<unsigned char>());
      text.append(data.ConsumeIntegralInRange<std::size_t>(1, 300), byte);
      return;
    }
    case 1:
    case 2:
    case 3:
      text.append(runLength(data), data.PickValueInArray({'a', 'Z', '_', 'f'}));
      return;
    case 4:
    case 5:
      text.append(runLength(data), data.PickValueInArray({' ', '\t', '\r'}));
      return;
    default:
      text.append(runLength(data), data.PickValueInArray({'0', '7', '9'}));
      return;
  }
}

}  // namespace

std::string BuildText(FuzzedDataProvider& data) {
  std::string text;
  while (data.remaining_bytes() > 0) {
    if (data.ConsumeIntegralInRange<int>(0, 31) == 0) {
      appendRun(text, data);
    } else {
      text += data.ConsumeRandomLengthString(64);
    }
  }
  return text;
}

}  // namespace vor::fuzz_support
