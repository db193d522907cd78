// What the fuzz targets share besides the reference models: how a finding
// is reported, and how the fuzzer's bytes become a text under test. Built,
// like the models, without coverage instrumentation.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <string_view>

namespace vor::fuzz_support {

// Reports that `what` does not hold, with `details`, and aborts, which
// libFuzzer records as a finding.
[[noreturn]] void Fail(std::string_view what, std::string_view details = {});

// Reports that `what` does not hold and aborts; returns if it holds. Where
// a report needs details, test the property and call Fail, so that the
// details are only put together for a finding.
inline void Check(bool holds, std::string_view what) {
  if (!holds) [[unlikely]] {
    Fail(what);
  }
}

// Reports the first difference between `expected` and `actual`, with the
// bytes around it, and aborts; returns if they are equal.
void CheckEqual(std::string_view what, std::string_view expected,
                std::string_view actual);

// Builds a text from the fuzzer's bytes: mostly raw bytes, and now and then
// a long run of one byte, so that inputs of a few bytes reach the line
// length limit. Long runs are of letters, digits or white space, which make
// one token or none however long they are; a run of any other byte, which
// makes a token line or a line per byte, is short, so that runs cost little.
std::string BuildText(FuzzedDataProvider& data);

}  // namespace vor::fuzz_support
