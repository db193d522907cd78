// Must not compile in a project that uses vor: only vor's public headers,
// <vor/token/...> and <vor/lexer/...>, are on its include path, and the
// program's own, "entry/..." and the rest, are not.
#include "entry/entry.hpp"

int main() { return 0; }
