/*
 * Gives each token the id that token::TokenCount() returns.
 */
#include "lexer/lexer.hpp"

namespace lexer {

Token Lexer::Next() { return {token::TokenCount()}; }

}  // namespace lexer
