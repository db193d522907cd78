// Compiled once for each way a caller may hand a text to a lexer or range
// in place and each argument (in_place_temporary.cmake): one of LEXER,
// LEXEMES and RESET is defined, so that each way's refusal is seen apart
// from the others', and TEXT is the argument. A string that lives on, a
// view and a literal must compile; a temporary string must not, since it
// would be freed before the lexer reads it.
#include <string>
#include <string_view>
#include <utility>

#include <vor/lexer/lexer.hpp>

int main() {
  std::string kept = "let big = 1000000;";
  const std::string_view view = kept;
  static_cast<void>(view);
#if defined(LEXER)
  vor::lexer::Lexer lexer(std::in_place, TEXT);
  return lexer.NextLexeme().end ? 1 : 0;
#elif defined(LEXEMES)
  vor::lexer::Lexemes lexemes(std::in_place, TEXT);
  return lexemes.begin() == lexemes.end() ? 1 : 0;
#elif defined(RESET)
  vor::lexer::Lexer lexer;
  lexer.Reset(std::in_place, TEXT);
  return lexer.NextLexeme().end ? 1 : 0;
#endif
}
