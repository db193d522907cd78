// Compiled once for each way a caller may hand a text to a lexer or range
// in place (in_place_temporary.cmake): TEXT is the argument. A string that
// lives on, a view and a literal must compile; a temporary string must not,
// since it would be freed before the lexer reads it.
#include <string>
#include <string_view>
#include <utility>

#include <vor/lexer/lexer.hpp>

int main() {
  std::string kept = "let big = 1000000;";
  const std::string_view view = kept;
  static_cast<void>(view);
  vor::lexer::Lexer lexer(std::in_place, TEXT);
  vor::lexer::Lexemes lexemes(std::in_place, TEXT);
  lexer.Reset(std::in_place, TEXT);
  return lexer.NextLexeme().end && lexemes.begin() == lexemes.end() ? 0 : 1;
}
