// The whole program behind main(), with the system calls it makes passed in,
// so that tests can run it against scripted faults.
#pragma once

#include <sys/types.h>

#include "repl/account.hpp"
#include "repl/system.hpp"

namespace vor {

// Greets the user `uid` by login name, prints the banner and runs the loop
// over standard input. Returns the exit status: 0 once all input was read
// and all output written; 1 after an over-long line, a read failure or a
// write failure, each reported on standard error; 2 after a failed account
// lookup, reported with a trace. A broken pipe on standard output kills the
// process by SIGPIPE instead of returning.
int RunProgram(const repl::SystemCalls& calls,
               const repl::AccountCalls& accounts, uid_t uid);

}  // namespace vor
