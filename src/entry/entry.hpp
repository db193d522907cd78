// The whole program behind main(), with the system calls it makes passed
// in, so that tests and fuzz targets can run it against scripted faults;
// and the texts it opens with.
#pragma once

#include <string>
#include <string_view>

#include "sys/system_calls.hpp"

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

// Sets the rules the whole process keeps, once, where it starts: a broken
// pipe kills the process by SIGPIPE instead of returning an error, even
// when it was started with the signal ignored or blocked; and running out
// of memory anywhere ends it at once with "vor: memory exhausted" and
// status 1, written through the real write call, the only one a failed
// allocation can still reach.
void SetProcessRules();

// Greets the user that `calls` says the process runs as (its real user
// id) by login name, prints the banner and runs the loop over standard
// input. Returns the exit status, after reporting any failure on standard
// error: the statuses and their messages are those of vor(1)'s EXIT
// STATUS (vor.1.in). A broken pipe kills the process by SIGPIPE instead.
int RunProgram(const sys::SystemCalls& calls);

}  // namespace vor
