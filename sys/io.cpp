#include "sys/io.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace sys {
namespace {

// Blocks until `fd` is ready for `events`. Returns 0, or the errno of a
// failed poll. A descriptor that reports an error or hang-up counts as
// ready: the next read or write then reports what happened.
int waitUntilReady(const SystemCalls& calls, int fd, short events) {
  pollfd entry{.fd = fd, .events = events, .revents = 0};
  for (;;) {
    if (calls.poll(&entry, 1, -1) >= 0) {
      return 0;
    }
    if (errno != EINTR) {
      return errno;
    }
  }
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

SystemCalls RealSystemCalls() {
  return {.read = ::read, .write = ::write, .poll = ::poll};
}

ReadResult ReadSome(const SystemCalls& calls, int fd, std::span<char> buffer) {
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
    if (const int pollError = waitUntilReady(calls, fd, POLLIN)) {
      return {.bytes = 0, .error = pollError};
    }
  }
}

namespace detail {

int finishWrite(const SystemCalls& calls, int fd, std::string_view bytes,
                ssize_t count) {
  // A write that accepts nothing and reports no error (a count of 0) would
  // loop forever; like a full device, it can take no more.
  for (;;) {
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
      if (bytes.empty()) {
        return 0;
      }
    } else if (const int error = count == 0 ? ENOSPC : errno; error != EINTR) {
      if (!wouldBlock(error)) {
        return error;
      }
      if (const int pollError = waitUntilReady(calls, fd, POLLOUT)) {
        return pollError;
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
