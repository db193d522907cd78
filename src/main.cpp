// vor: greets the user, then tokenises standard input line by line.

#include "entry/entry.hpp"
#include "sys/system_calls.hpp"

int main() {
  vor::SetProcessRules();
  return vor::RunProgram(vor::sys::RealSystemCalls());
}
