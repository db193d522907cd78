// The consumer's own token header, at the path of vor's: if any header of
// vor's were reached by "token/token.hpp", it would get this one, which
// declares nothing of vor's.
#pragma once

namespace consumer {

struct Token {
  int id;
};

int TokenCount();

}  // namespace consumer
