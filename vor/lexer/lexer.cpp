/*
 * Builds a lexer resting on its text's first byte.
 */
#include "vor/lexer/lexer.hpp"

#include <utility>

namespace lexer {

Lexer New(std::string text) {
  Lexer lexer{.input = std::move(text)};
  // Reads lexer.input because text is already moved from; empty gives 0.
  lexer.ch =
      lexer.input.empty() ? 0 : static_cast<unsigned char>(lexer.input[0]);
  return lexer;
}

}  // namespace lexer
