// The lexer and the reference lexer run side by side over one text, call by
// call: each token, its offset, and the record (pos, nextPos, ch) after each
// call, must be the reference's, over the whole text, past inner 0 bytes
// too, and for a few calls after the end.
//
// Inline, so that the lexer is compiled into the caller: a fuzz target's
// coverage instrumentation then sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tests/support/reference.hpp"
#include "vor/lexer/lexer.hpp"

namespace vor::testing_support {

inline std::string lexerStateOf(std::int64_t offset, std::int64_t pos,
                                std::int64_t nextPos, unsigned char ch) {
  return "offset " + std::to_string(offset) + ", pos " + std::to_string(pos) +
         ", nextPos " + std::to_string(nextPos) + ", ch " + std::to_string(ch);
}

// Returns how the lexer first departs from the reference over `text`, or
// nothing if it never does.
inline std::optional<std::string> FirstLexerDifference(
    const std::string& text) {
  lexer::Lexer real = lexer::New(text);
  reference::Lexer model = reference::New(text);
  // Every call before the end consumes at least one byte; after the end, a
  // few more calls must change nothing.
  std::size_t callsAfterTheEnd = 0;
  for (std::size_t call = 1; callsAfterTheEnd < 3; ++call) {
    if (call > text.size() + 4) {
      return "the lexer never reaches the end of \"" +
             reference::Escaped(text.substr(0, 200)) + "\"";
    }
    const token::Token expected = reference::NextToken(model);
    const token::Token actual = real.NextToken();
    if (actual != expected || real.TokenOffset() != model.tokenOffset ||
        real.pos() != model.pos || real.nextPos() != model.nextPos ||
        real.ch() != model.ch) [[unlikely]] {
      return "call " + std::to_string(call) + " over " +
             std::to_string(text.size()) + " bytes \"" +
             reference::Escaped(text.substr(0, 200)) + "\"\n  expected " +
             reference::Describe(expected) + ", " +
             lexerStateOf(model.tokenOffset, model.pos, model.nextPos,
                          model.ch) +
             "\n  actual   " + reference::Describe(actual) + ", " +
             lexerStateOf(real.TokenOffset(), real.pos(), real.nextPos(),
                          real.ch());
    }
    if (reference::AtTheEnd(model)) {
      ++callsAfterTheEnd;
    }
  }
  return std::nullopt;
}

}  // namespace vor::testing_support
