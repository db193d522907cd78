// vor: greets the user, then tokenises standard input line by line.

#include "vor/entry/entry.hpp"
#include "vor/sys/account.hpp"
#include "vor/sys/io.hpp"

int main() {
  return vor::RunProgram(sys::RealSystemCalls(), sys::RealAccountCalls(),
                         sys::RealUserId());
}
