// Must not compile in a project that uses vor: only vor's public headers,
// <vor/token/...> and <vor/lexer/...>, are on its include path.
#include <vor/entry/entry.hpp>

int main() { return 0; }
