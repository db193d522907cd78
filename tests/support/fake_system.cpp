/*
 * Plays the operating system from the fields of one FakeSystem, touching no real descriptor. A
 * test sets the fields, runs code through the table that calls() returns, then reads what was
 * recorded. The calls share state: open takes a descriptor out of closed, after which write and
 * fstat accept it, and a read or standard output write that works restarts the count by which poll
 * stops endless waiting.
 */
#include "support/fake_system.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vor::testing_support {

sys::SystemCalls FakeSystem::calls() {
  // The closures hold this object, not a copy, so fields changed later still take effect. poll
  // drops the timeout and never waits.
  return {
      .read = [this](int, void* buffer,
                     std::size_t count) { return read(buffer, count); },
      .write = [this](int fd, const void* buffer,
                      std::size_t count) { return write(fd, buffer, count); },
      .poll = [this](pollfd* fds, nfds_t, int) { return poll(fds); },
      .fstat = [this](int fd,
                      struct stat* status) { return fstat(fd, status); },
      .open = [this](const char* path, int flags) { return open(path, flags); },
      .sysconf = [this](int name) { return sysconf(name); },
      .getpwuid_r =
          [this](uid_t id, passwd* entry, char* buffer, std::size_t size,
                 passwd** result) {
            return getpwuid_r(id, entry, buffer, size, result);
          },
      .getuid = [this] { return uid; },
      .isatty = [this](int fd) { return isatty(fd); }};
}

ssize_t FakeSystem::read(void* buffer, std::size_t count) {
  const int attempt = readAttempts++;
  // With readsWouldBlock 2 and readHiccup EINTR, attempts 0 and 1 give EAGAIN, 2 gives EINTR, 3
  // reads, and 4 gives EINTR again.
  if (attempt < readsWouldBlock ||
      (readHiccup != 0 && (attempt - readsWouldBlock) % 2 == 0)) {
    errno = attempt < readsWouldBlock ? EAGAIN : readHiccup;
    return -1;
  }
  const std::size_t left = input.size() - inputUsed;
  if (left == 0 && readErrorAtEnd != 0) {
    errno = readErrorAtEnd;
    return -1;
  }
  // Once the input is used up n is 0, which the caller sees as end of input.
  const std::size_t n = std::min({count, left, readChunk});
  pollsSinceProgress = 0;
  std::memcpy(buffer, input.data() + inputUsed, n);
  inputUsed += n;
  return static_cast<ssize_t>(n);
}

ssize_t FakeSystem::write(int fd, const void* buffer, std::size_t count) {
  if (closed.contains(fd)) {
    errno = EBADF;
    return -1;
  }
  const int attempt = writeAttempts++;
  if (attempt < writesWouldBlock ||
      (writeHiccup != 0 && (attempt - writesWouldBlock) % 2 == 0)) {
    errno = attempt < writesWouldBlock ? EAGAIN : writeHiccup;
    return -1;
  }
  if (fd != STDOUT_FILENO) {
    written[fd].append(static_cast<const char*>(buffer), count);
    return static_cast<ssize_t>(count);
  }
  // Counted after the hiccups, so failingWrite 2 lets one write to standard output through and
  // fails the rest.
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

int FakeSystem::poll(pollfd* fds) {
  // Failed polls count too. The 1001st in a row without progress gives ELOOP, even where pollError
  // would apply.
  const bool spinning = ++pollsSinceProgress > kPollBound;
  if (polls++ < pollFailures || spinning) {
    errno = spinning ? ELOOP : pollError;
    return -1;
  }
  fds[0].revents = pollRevents != 0 ? pollRevents : fds[0].events;
  return 1;
}

int FakeSystem::fstat(int fd, struct stat* status) const {
  if (closed.contains(fd)) {
    errno = EBADF;
    return -1;
  }
  if (fstatError != 0) {
    errno = fstatError;
    return -1;
  }
  *status = {};
  status->st_mode = S_IFIFO;
  return 0;
}

int FakeSystem::open(const char* path, int flags) {
  opened.emplace_back(path, flags);
  if (openError != 0 || closed.empty()) {
    errno = openError != 0 ? openError : EMFILE;
    return -1;
  }
  // The set is ordered, so this is the lowest number, as POSIX open gives.
  const int fd = *closed.begin();
  closed.erase(closed.begin());
  return fd;
}

long FakeSystem::sysconf(int name) const {
  if (name != _SC_GETPW_R_SIZE_MAX) {
    errno = EINVAL;
    return -1;
  }
  return suggestedBufferBytes;
}

int FakeSystem::getpwuid_r(uid_t id, passwd* entry, char* buffer,
                           std::size_t size, passwd** result) {
  bufferSizes.push_back(size);
  *result = nullptr;
  if (lookupError != 0) {
    return lookupError;
  }
  if (size < entryBytes) {
    return ERANGE;
  }
  // An unknown user is success with a null result, not an error.
  if (!hasEntry || id != 1000) {
    return 0;
  }
  // The name takes 6 bytes with its terminator, so entryBytes must not be set below 6.
  std::strcpy(buffer, "guest");
  entry->pw_name = buffer;
  *result = entry;
  return 0;
}

int FakeSystem::isatty(int fd) const {
  if (terminals.contains(fd)) {
    return 1;
  }
  errno = closed.contains(fd) ? EBADF : ENOTTY;
  return 0;
}

}  // namespace vor::testing_support
