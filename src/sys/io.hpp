// The program's only doors to its standard streams. Each system call is
// wrapped once here, with its retry and error rules, and made through a
// sys::SystemCalls record, so that tests can inject short transfers and
// faults.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sys/system_calls.hpp"

namespace vor::sys {

inline constexpr int kStandardInput = STDIN_FILENO;
inline constexpr int kStandardOutput = STDOUT_FILENO;
inline constexpr int kStandardError = STDERR_FILENO;

// A standard descriptor that was closed and could not be reserved.
struct ReserveFailure {
  int fd = 0;
  int error = 0;  // the errno of the open that failed
};

// Makes sure that descriptors 0, 1 and 2 are open, so that no file or
// socket that a library opens later (the account lookup opens both) can
// take the number of a closed standard stream and receive the program's
// output. A closed stream is opened on /dev/null in the direction the
// program does not use it, so that using it still fails with EBADF, as it
// did while it was closed. Returns the first closed descriptor that could
// not be opened so (a chroot without /dev/null), and then stops: opening
// anything after it would take its number.
std::optional<ReserveFailure> ReserveStandardDescriptors(
    const SystemCalls& calls);

// What a read or a write moved: `bytes` (for a read, 0 with `error` 0 is the
// end of input), or the errno of the failure in `error`.
struct Transfer {
  std::size_t bytes = 0;
  int error = 0;
};

// How ReadSome and WriteAll wait on a descriptor in non-blocking mode: when
// a call says EAGAIN, poll blocks until the descriptor is ready, and the
// call is made again. Once poll reports a hang-up or an error (POLLHUP,
// POLLERR, POLLNVAL), with the readiness asked for or without, it returns
// at once, and would for ever: polling again on every EAGAIN would spin.
// So after such a report the call is let through at most this many times
// in a row without moving a byte; if each still says EAGAIN, the
// descriptor can make no progress (a terminal whose other side has closed
// does this) and the transfer fails with EIO, as a read from a hung-up
// terminal does. Any byte moved starts the count again. The bound leaves a
// descriptor that can still move bytes room for a burst of EAGAINs, and
// still ends a dead one at once.
inline constexpr int kCallsAfterHangUp = 16;

// Reads at least one byte into `buffer` unless the input has ended or
// failed. An interrupted read is retried; a descriptor in non-blocking mode
// is waited for, not treated as failing.
Transfer ReadSome(const SystemCalls& calls, int fd, std::span<char> buffer);

namespace detail {
// The rest of WriteAll after a first write call that returned `count`, not
// all of `bytes` (with errno as that call left it, when it failed).
int FinishWrite(const SystemCalls& calls, int fd, std::string_view bytes,
                ssize_t count);
}  // namespace detail

// Writes all of `bytes`, continuing partial writes, retrying interrupted
// ones and waiting on a non-blocking descriptor. Returns 0, or the errno of
// the first failure (EPIPE included: the caller decides what it means).
// Makes no call for no bytes.
//
// The first call is made inline: almost every write is taken whole by it,
// and the call then returns straight into the caller, which a whole run,
// one write per token line, measures (docs/performance.md).
inline int WriteAll(const SystemCalls& calls, int fd, std::string_view bytes) {
  if (bytes.empty()) {
    return 0;
  }
  const ssize_t count = calls.write(fd, bytes.data(), bytes.size());
  if (count == static_cast<ssize_t>(bytes.size())) [[likely]] {
    return 0;
  }
  return detail::FinishWrite(calls, fd, bytes, count);
}

// True when `input` and `output` are the same regular file. The program
// writes before it reads and makes more output than it reads, so wherever
// in the file it writes, it would read its own token lines back and grow
// the file without end. Pipes, terminals, devices (even one device on both)
// and two different files are never the same file here.
bool InputIsOutput(const SystemCalls& calls, int input, int output);

// The system's description of an error number ("No space left on device"),
// or "errno N" when it has none.
std::string ErrorText(int error);

}  // namespace vor::sys
