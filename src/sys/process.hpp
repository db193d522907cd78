// The rules the program keeps with the operating system for the process as
// a whole: how a broken pipe ends it, how it ends at once (as when memory
// runs out), and the trace of the active calls that goes with its fatal
// report.
#pragma once

#include <string>

namespace vor::sys {

// Makes a write to a pipe or socket whose reader has gone end the process
// by SIGPIPE's default action, as it ends every stage of a pipeline, even
// when whoever started it left the signal ignored or blocked (both are
// inherited across exec).
void RestoreBrokenPipeSignal();

// Ends the process by SIGPIPE. The kernel normally delivers the signal at
// the failing write already; this covers an EPIPE that arrives without it.
[[noreturn]] void DieOfBrokenPipe();

// Ends the process at once with `status`, without unwinding the stack or
// running exit handlers. Allocates nothing, so it may end a process that
// has run out of memory.
[[noreturn]] void ExitNow(int status);

// The active calls, innermost first, one a line, each named where the
// program's symbols allow.
std::string CallTrace();

}  // namespace vor::sys
