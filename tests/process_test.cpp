#include "sys/process.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace vor {
namespace {

// The write end of the pipe that the exit handler reports on; set in the
// child alone, before it registers the handler.
int handlerReport = -1;

void reportExitHandler() {
  const char ran = 'h';
  [[maybe_unused]] const ssize_t written = write(handlerReport, &ran, 1);
}

// ExitNow ends the process with its status and runs no exit handler: one
// registered with atexit would report on the pipe, as std::exit runs it.
TEST(ExitNow, EndsWithTheStatusAndRunsNoExitHandler) {
  int report[2] = {-1, -1};
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    handlerReport = report[1];
    if (std::atexit(reportExitHandler) != 0) {
      _exit(100);
    }
    sys::ExitNow(7);
  }
  close(report[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  char byte = 0;
  const ssize_t got = read(report[0], &byte, 1);
  close(report[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(got, 0) << "an exit handler ran";
}

// The test program exports its symbols, as vor does, so the trace names
// this test's functions as C++ spells them: the names were demangled (and,
// under the sanitizers, each demangled name was freed).
TEST(CallTrace, NamesTheCallsAsCxxSpellsThem) {
  const std::string trace = sys::CallTrace();
  EXPECT_NE(trace.find("vor::sys::CallTrace"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("_ZN3vor3sys9CallTrace"), std::string::npos) << trace;
}

}  // namespace
}  // namespace vor
