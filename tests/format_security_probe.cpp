// Built only by the test hardening_refuses_a_format_that_is_not_a_literal,
// which expects it to fail: its format is not a string literal.
#include <cstdio>

int Print(const char* text) { return std::printf(text); }
