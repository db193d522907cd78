// The whole program behind main(), with the system calls it makes passed in,
// so that tests can run it against scripted faults, and the texts it opens
// with.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "vor/sys/account.hpp"
#include "vor/sys/io.hpp"

namespace vor {

inline constexpr std::string_view kBanner = "WRITE\nCOMMANDS\nNOW\n";

// The greeting line for `loginName`, inserted unchanged.
inline std::string Greeting(std::string_view loginName) {
  std::string greeting = "Hello ";
  greeting += loginName;
  greeting +=
      "! This is the best programming language (it's the vor so of course "
      "it's the best)\n";
  return greeting;
}

// Greets the user `uid` by login name, prints the banner and runs the loop
// over standard input. Returns the exit status: 0 once all input was read
// and all output written; 1 after an over-long line, a read failure, a
// write failure or running out of memory, and before anything is written
// when standard input is standard output's file, each reported on standard
// error; 2 after a failed account lookup, reported with a trace. A broken
// pipe kills the process by SIGPIPE instead of returning. Running out of
// memory is reported, never thrown out of it.
int RunProgram(const sys::SystemCalls& calls, const sys::AccountCalls& accounts,
               uid_t uid);

}  // namespace vor
