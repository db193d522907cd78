// vor: greets the user, then tokenises standard input line by line.

#include "vor/entry/entry.hpp"
#include "vor/sys/system_calls.hpp"

int main() {
  vor::SetProcessRules();
  return vor::RunProgram(vor::sys::RealSystemCalls());
}
