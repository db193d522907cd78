#include "sys/io.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace vor::sys {
namespace {

// One transfer's waits on a descriptor that would block.
struct Waits {
  int fd;
  short events;              // POLLIN or POLLOUT
  int callsAfterHangUp = 0;  // since a hang-up was reported, without progress
};

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Returns the errno that ends the transfer after a call failed with
// `error`, or 0 when the call is to be made again: after an interruption,
// or once a non-blocking descriptor is ready.
int endingError(const SystemCalls& calls, Waits& waits, int error) {
  if (error == EINTR) {
    return 0;
  }
  if (!wouldBlock(error)) {
    return error;
  }
  if (waits.callsAfterHangUp == kCallsAfterHangUp) {
    return EIO;
  }
  pollfd entry{.fd = waits.fd, .events = waits.events, .revents = 0};
  while (calls.poll(&entry, 1, -1) < 0) {
    if (errno != EINTR) {
      return errno;
    }
  }
  if ((entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    ++waits.callsAfterHangUp;
  }
  return 0;
}

}  // namespace

std::optional<ReserveFailure> ReserveStandardDescriptors(
    const SystemCalls& calls) {
  // Checked in ascending order, each closed one gets the lowest free number,
  // which is its own.
  for (const int fd : {kStandardInput, kStandardOutput, kStandardError}) {
    struct stat status {};
    if (calls.fstat(fd, &status) != 0 && errno == EBADF &&
        calls.open("/dev/null", fd == kStandardInput ? O_WRONLY : O_RDONLY) <
            0) {
      return ReserveFailure{.fd = fd, .error = errno};
    }
  }
  return std::nullopt;
}

Transfer ReadSome(const SystemCalls& calls, int fd, std::span<char> buffer) {
  Waits waits{.fd = fd, .events = POLLIN};
  for (;;) {
    const ssize_t count = calls.read(fd, buffer.data(), buffer.size());
    if (count >= 0) {
      return {.bytes = static_cast<std::size_t>(count), .error = 0};
    }
    if (const int failed = endingError(calls, waits, errno)) {
      return {.bytes = 0, .error = failed};
    }
  }
}

int detail::FinishWrite(const SystemCalls& calls, int fd,
                        std::string_view bytes, ssize_t count) {
  Waits waits{.fd = fd, .events = POLLOUT};
  for (;; count = calls.write(fd, bytes.data(), bytes.size())) {
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
      if (bytes.empty()) {
        return 0;
      }
      waits.callsAfterHangUp = 0;  // bytes moved
      continue;
    }
    // A write that accepts nothing and reports no error would be made
    // again for ever; like a full device, it can take no more.
    if (const int failed =
            endingError(calls, waits, count == 0 ? ENOSPC : errno)) {
      return failed;
    }
  }
}

bool InputIsOutput(const SystemCalls& calls, int input, int output) {
  struct stat in {};
  struct stat out {};
  return calls.fstat(input, &in) == 0 && calls.fstat(output, &out) == 0 &&
         S_ISREG(in.st_mode) && S_ISREG(out.st_mode) &&
         in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

std::string ErrorText(int error) {
  if (const char* description = strerrordesc_np(error)) {
    return description;
  }
  return "errno " + std::to_string(error);
}

}  // namespace vor::sys
