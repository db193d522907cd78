// For any bytes, the lexer agrees with the reference lexer, call by call
// (tests/support/lexer_comparison.hpp).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_support.hpp"
#include "support/lexer_comparison.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const std::optional<std::string> difference =
          vor::testing_support::FirstLexerDifference(text)) [[unlikely]] {
    vor::fuzz_support::Fail("the lexer agrees with the reference lexer",
                            *difference);
  }
  return 0;
}
