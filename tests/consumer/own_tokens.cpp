#include "lexer/lexer.hpp"

int main() { return consumer::Lex().id == 1 ? 0 : 1; }
