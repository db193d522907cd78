// For any bytes, every NextToken call gives the reference lexer's token and
// leaves the record (pos, nextPos, ch) where the reference leaves it: over
// the whole text, past inner 0 bytes too, and for a few calls after the end.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.hpp"
#include "vor/lexer/lexer.hpp"
#include "reference.hpp"

namespace {

std::string stateOf(std::int64_t pos, std::int64_t nextPos, unsigned char ch) {
  return "pos " + std::to_string(pos) + ", nextPos " + std::to_string(nextPos) +
         ", ch " + std::to_string(ch);
}

[[noreturn]] void reportDifference(std::size_t call, const std::string& text,
                                   const token::Token& expected,
                                   const reference::Lexer& model,
                                   const token::Token& actual,
                                   const lexer::Lexer& real) {
  fuzz_support::Fail("NextToken agrees with the reference lexer",
                     "call " + std::to_string(call) + " over " +
                         std::to_string(text.size()) + " bytes \"" +
                         reference::Escaped(text.substr(0, 200)) +
                         "\"\n  expected " + reference::Describe(expected) +
                         ", " + stateOf(model.pos, model.nextPos, model.ch) +
                         "\n  actual   " + reference::Describe(actual) + ", " +
                         stateOf(real.pos, real.nextPos, real.ch));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  lexer::Lexer real = lexer::New(text);
  reference::Lexer model = reference::New(text);
  // Every call before the end consumes at least one byte; after the end, a
  // few more calls must change nothing.
  std::size_t callsAfterTheEnd = 0;
  for (std::size_t call = 1; callsAfterTheEnd < 3; ++call) {
    fuzz_support::Check(call <= size + 4, "the lexer reaches the end");
    const token::Token expected = reference::NextToken(model);
    const token::Token actual = real.NextToken();
    if (actual != expected || real.pos != model.pos ||
        real.nextPos != model.nextPos || real.ch != model.ch) [[unlikely]] {
      reportDifference(call, text, expected, model, actual, real);
    }
    if (reference::AtTheEnd(model)) {
      ++callsAfterTheEnd;
    }
  }
  return 0;
}
