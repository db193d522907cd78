// The program's only doors to the operating system's streams. Each system
// call is wrapped once here, with its retry and error rules; the raw calls
// sit behind a seam so that tests can inject short transfers and faults.
#pragma once

#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace sys {

inline constexpr int kStandardInput = STDIN_FILENO;
inline constexpr int kStandardOutput = STDOUT_FILENO;
inline constexpr int kStandardError = STDERR_FILENO;

// The raw calls, with the signatures and errno behaviour of the real ones.
struct SystemCalls {
  std::function<ssize_t(int fd, void* buffer, std::size_t count)> read;
  std::function<ssize_t(int fd, const void* buffer, std::size_t count)> write;
  std::function<int(pollfd* fds, nfds_t count, int timeout)> poll;
  std::function<int(int fd, struct stat* status)> fstat;
};

// The real system calls.
SystemCalls RealSystemCalls();

// The outcome of one read: `bytes` read (0 with `error` 0 is end of input),
// or the errno of the failure in `error`.
struct ReadResult {
  std::size_t bytes = 0;
  int error = 0;
};

// Reads at least one byte into `buffer` unless the input has ended or
// failed. An interrupted read is retried; a descriptor in non-blocking mode
// is waited for, not treated as failing.
ReadResult ReadSome(const SystemCalls& calls, int fd, std::span<char> buffer);

namespace detail {
// The rest of WriteAll, after a first call that returned `count` without
// writing every byte (or failed, with errno still as that call left it).
int finishWrite(const SystemCalls& calls, int fd, std::string_view bytes,
                ssize_t count);
}  // namespace detail

// Writes all of `bytes`, continuing partial writes, retrying interrupted
// ones and waiting on a non-blocking descriptor. Returns 0, or the errno of
// the first failure (EPIPE included: the caller decides what it means).
//
// Inline, because almost every write is taken whole by its first call: the
// system call then returns straight into the caller, and a process that
// makes one call per token line spends little but the calls themselves.
inline int WriteAll(const SystemCalls& calls, int fd, std::string_view bytes) {
  if (bytes.empty()) {
    return 0;
  }
  const ssize_t count = calls.write(fd, bytes.data(), bytes.size());
  if (count > 0 && static_cast<std::size_t>(count) == bytes.size()) [[likely]] {
    return 0;
  }
  return detail::finishWrite(calls, fd, bytes, count);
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

}  // namespace sys
