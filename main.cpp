// vor: greets the user, then tokenises standard input line by line.

#include "vor/entry/entry.hpp"
#include "vor/sys/system_calls.hpp"

int main() { return vor::RunProgram(vor::sys::RealSystemCalls()); }
