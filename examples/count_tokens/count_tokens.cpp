// count_tokens: reads a text of the vor language on standard input and
// prints how many tokens of each kind it holds, one kind a line, in the
// order of the kinds' names. The whole input is one text, so line ends are
// white space like any other; a 0 byte ends it, as it ends a line in vor.

#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include <vor/lexer/lexer.hpp>
#include <vor/token/token.hpp>

int main() {
  std::string text(std::istreambuf_iterator<char>(std::cin), {});
  vor::lexer::Lexer lexer(std::move(text));
  std::map<vor::token::TokenType, int> counts;
  for (vor::token::Token tok = lexer.NextToken();
       tok.Type != vor::token::kEndOfFile; tok = lexer.NextToken()) {
    ++counts[tok.Type];
  }
  for (const auto& [type, count] : counts) {
    std::cout << type << ' ' << count << '\n';
  }
  return std::cout.flush() ? 0 : 1;
}
