// The consumer's own lexer header, at the path of vor's, with a lexer and a
// token of its own in a namespace named as vor's package.
#pragma once

#include "token/token.hpp"

namespace lexer {

struct Token {
  int id;
};

struct Lexer {
  Token Next();
};

}  // namespace lexer
