// The consumer's own lexer header, at the path of vor's.
#pragma once

#include "token/token.hpp"

namespace consumer {

Token Lex();

}  // namespace consumer
