#include "vor/sys/io.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace sys {
namespace {

// What waiting for a descriptor found.
struct Wait {
  int error = 0;        // the errno of a failed poll
  bool hungUp = false;  // a hang-up, error or invalid descriptor, not ready
};

// Blocks until `fd` is ready for `events`, or reports why it never will.
// A descriptor that reports a hang-up or an error is let through once: the
// next read or write usually says what happened. One that still says
// EAGAIN after that can make no progress (a terminal whose other side has
// closed does this), and waiting on it again would spin forever.
Wait waitUntilReady(const SystemCalls& calls, int fd, short events) {
  pollfd entry{.fd = fd, .events = events, .revents = 0};
  for (;;) {
    if (calls.poll(&entry, 1, -1) >= 0) {
      const bool ready = (entry.revents & events) != 0;
      const bool broken = (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
      return {.error = 0, .hungUp = broken && !ready};
    }
    if (errno != EINTR) {
      return {.error = errno, .hungUp = false};
    }
  }
}

// The errno that ends a transfer that would block, or 0 to go on once the
// descriptor is ready. A hang-up fails it as a read on a hung-up terminal
// does, with EIO.
int waitForProgress(const SystemCalls& calls, int fd, short events,
                    bool& hungUp) {
  if (hungUp) {
    return EIO;
  }
  const Wait wait = waitUntilReady(calls, fd, events);
  hungUp = wait.hungUp;
  return wait.error;
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

SystemCalls RealSystemCalls() {
  return {.read = ::read, .write = ::write, .poll = ::poll, .fstat = ::fstat};
}

bool InputIsOutput(const SystemCalls& calls, int input, int output) {
  struct stat in {};
  struct stat out {};
  return calls.fstat(input, &in) == 0 && calls.fstat(output, &out) == 0 &&
         S_ISREG(in.st_mode) && S_ISREG(out.st_mode) &&
         in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

ReadResult ReadSome(const SystemCalls& calls, int fd, std::span<char> buffer) {
  bool hungUp = false;
  for (;;) {
    const ssize_t count = calls.read(fd, buffer.data(), buffer.size());
    if (count >= 0) {
      return {.bytes = static_cast<std::size_t>(count), .error = 0};
    }
    const int error = errno;
    if (error == EINTR) {
      continue;
    }
    if (!wouldBlock(error)) {
      return {.bytes = 0, .error = error};
    }
    if (const int failed = waitForProgress(calls, fd, POLLIN, hungUp)) {
      return {.bytes = 0, .error = failed};
    }
  }
}

namespace detail {

int finishWrite(const SystemCalls& calls, int fd, std::string_view bytes,
                ssize_t count) {
  // A write that accepts nothing and reports no error (a count of 0) would
  // loop forever; like a full device, it can take no more.
  bool hungUp = false;
  for (;;) {
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
      if (bytes.empty()) {
        return 0;
      }
      hungUp = false;
    } else if (const int error = count == 0 ? ENOSPC : errno; error != EINTR) {
      if (!wouldBlock(error)) {
        return error;
      }
      if (const int failed = waitForProgress(calls, fd, POLLOUT, hungUp)) {
        return failed;
      }
    }
    count = calls.write(fd, bytes.data(), bytes.size());
  }
}

}  // namespace detail

std::string ErrorText(int error) {
  if (const char* description = strerrordesc_np(error)) {
    return description;
  }
  return "errno " + std::to_string(error);
}

}  // namespace sys
