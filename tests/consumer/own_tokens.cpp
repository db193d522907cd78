/*
 * Exits 0 only if the consumer's own lexer yields id 1.
 */
#include "lexer/lexer.hpp"

int main() { return lexer::Lexer{}.Next().id == 1 ? 0 : 1; }
