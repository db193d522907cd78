// The lexer and the reference lexer run side by side over one text, call by
// call: each token, its offset, and the record (pos, nextPos, ch) after each
// call, must be the reference's, over the whole text, past inner 0 bytes
// too, and for a few calls after the end. A second lexer over the same text,
// read through NextLexeme, must give the same token with the kind that
// names its type and the same offset, and both must tell the end of the
// text (AtEnd) exactly when the reference has returned its last EOF.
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
  lexer::Lexer byLexeme(text);
  reference::Lexer model = reference::New(text);
  bool modelAtEnd = false;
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
    const lexer::Lexeme lexeme = byLexeme.NextLexeme();
    modelAtEnd = modelAtEnd ||
                 (expected.Type == token::kEndOfFile &&
                  model.tokenOffset == static_cast<std::int64_t>(text.size()));
    const bool lexemeAgrees =
        lexeme.token == expected &&
        token::KindOf(expected.Type) == lexeme.kind &&
        static_cast<std::int64_t>(lexeme.offset) == model.tokenOffset;
    if (!lexemeAgrees || real.AtEnd() != modelAtEnd ||
        byLexeme.AtEnd() != modelAtEnd) [[unlikely]] {
      return "call " + std::to_string(call) + " over \"" +
             reference::Escaped(text.substr(0, 200)) + "\": expected " +
             reference::Describe(expected) + " at " +
             std::to_string(model.tokenOffset) + ", AtEnd " +
             std::to_string(modelAtEnd) + "; NextLexeme gave " +
             reference::Describe(lexeme.token) + " of kind " +
             std::to_string(static_cast<int>(lexeme.kind)) + " at " +
             std::to_string(lexeme.offset) + ", AtEnd " +
             std::to_string(real.AtEnd()) + " and " +
             std::to_string(byLexeme.AtEnd());
    }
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
