#include "lexer/lexer.hpp"

namespace consumer {

Token Lex() { return {TokenCount()}; }

}  // namespace consumer
