// A scripted stand-in for the system calls behind sys::SystemCalls: input
// comes from a string, output is captured per descriptor, and faults are
// injected by rule, so that one table row describes one fault scenario.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>
#include <map>
#include <string>

#include "vor/sys/io.hpp"

namespace testing_support {

struct FakeSystem {
  std::string input{};
  std::size_t readChunk = std::numeric_limits<std::size_t>::max();
  std::size_t writeChunk = std::numeric_limits<std::size_t>::max();
  // An errno (EINTR, EAGAIN) returned by every other call before it works.
  int readHiccup = 0;
  int writeHiccup = 0;
  // Returned by every read once `input` is used up, instead of end of input.
  int readErrorAtEnd = 0;
  // The write to standard output (counted from 1, hiccups excluded) that
  // fails with `writeError`, and every one after it.
  int failingWrite = 0;
  int writeError = 0;
  // The errno of the first `pollFailures` polls, which fail.
  int pollError = 0;
  int pollFailures = 0;
  // What poll reports; 0 reports the descriptor ready for what was asked.
  short pollRevents = 0;

  std::size_t inputUsed = 0;
  std::map<int, std::string> written{};
  int writes = 0;  // to standard output
  int polls = 0;
  int readAttempts = 0;
  int writeAttempts = 0;

  [[nodiscard]] const std::string& out() { return written[STDOUT_FILENO]; }
  [[nodiscard]] const std::string& err() { return written[STDERR_FILENO]; }

  sys::SystemCalls calls() {
    return {
        .read = [this](int fd, void* buffer,
                       std::size_t count) { return read(fd, buffer, count); },
        .write = [this](int fd, const void* buffer,
                        std::size_t count) { return write(fd, buffer, count); },
        .poll = [this](pollfd* fds, nfds_t count,
                       int timeout) { return poll(fds, count, timeout); },
        // Every descriptor is a pipe, never a file that could be both
        // input and output.
        .fstat =
            [](int, struct stat* status) {
              *status = {};
              status->st_mode = S_IFIFO;
              return 0;
            }};
  }

  // The fake calls; public only so that the struct stays an aggregate.
  ssize_t read(int /*fd*/, void* buffer, std::size_t count) {
    if (readHiccup != 0 && readAttempts++ % 2 == 0) {
      errno = readHiccup;
      return -1;
    }
    const std::size_t left = input.size() - inputUsed;
    if (left == 0 && readErrorAtEnd != 0) {
      errno = readErrorAtEnd;
      return -1;
    }
    const std::size_t n = std::min({count, left, readChunk});
    pollsSinceProgress = 0;
    std::memcpy(buffer, input.data() + inputUsed, n);
    inputUsed += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(int fd, const void* buffer, std::size_t count) {
    if (writeHiccup != 0 && hiccupDue()) {
      errno = writeHiccup;
      return -1;
    }
    if (fd != STDOUT_FILENO) {
      written[fd].append(static_cast<const char*>(buffer), count);
      return static_cast<ssize_t>(count);
    }
    ++writes;
    if (failingWrite != 0 && writes >= failingWrite) {
      errno = writeError;
      return -1;
    }
    const std::size_t n = std::min(count, writeChunk);
    pollsSinceProgress = 0;
    written[fd].append(static_cast<const char*>(buffer), n);
    return static_cast<ssize_t>(n);
  }

  int poll(pollfd* fds, nfds_t /*count*/, int /*timeout*/) {
    // Code that would wait without end fails here instead, so that its
    // test fails rather than hangs.
    const bool spinning = ++pollsSinceProgress > kPollBound;
    if (polls++ < pollFailures || spinning) {
      errno = spinning ? ELOOP : pollError;
      return -1;
    }
    fds[0].revents = pollRevents != 0 ? pollRevents : fds[0].events;
    return 1;
  }

  static constexpr int kPollBound = 1000;
  int pollsSinceProgress = 0;  // reset by every read or write that works

  bool hiccupDue() { return writeAttempts++ % 2 == 0; }
};

}  // namespace testing_support
