// The consumer's own token header, at the path of vor's: if any header of
// vor's were reached by "token/token.hpp", it would get this one, which
// declares nothing of vor's. Its names are those a parser project is
// likely to have, and vor's too, but in a namespace of vor's.
#pragma once

namespace token {

struct Token {
  int id;
};

struct Lexer {
  int tokens;
};

int TokenCount();

}  // namespace token
