// A scripted stand-in for the operating system behind sys::SystemCalls,
// shared by the tests and the fuzz targets. Standard input comes from a
// string, output is captured per descriptor, faults are injected by rule
// (so that one table row describes one fault scenario), and the account
// database holds one user, "guest", with user id 1000.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sys/system_calls.hpp"

namespace vor::testing_support {

struct FakeSystem {
  // Standard input, and how reads deliver it.
  std::string input{};
  std::size_t readChunk = std::numeric_limits<std::size_t>::max();
  // An errno (EINTR, EAGAIN) returned by every other read before it works.
  int readHiccup = 0;
  // Returned by every read once `input` is used up, instead of end of input.
  int readErrorAtEnd = 0;
  // How many reads say EAGAIN before any read works.
  int readsWouldBlock = 0;

  // Writes: standard output's, unless said otherwise.
  std::size_t writeChunk = std::numeric_limits<std::size_t>::max();
  int writeHiccup = 0;  // every other write, standard error's too
  // How many writes say EAGAIN before any write works.
  int writesWouldBlock = 0;
  // The write to standard output (counted from 1, hiccups excluded) that
  // fails with `writeError`, and every one after it.
  int failingWrite = 0;
  int writeError = 0;

  // The errno of the first `pollFailures` polls, which fail.
  int pollError = 0;
  int pollFailures = 0;
  // What poll reports; 0 reports the descriptor ready for what was asked.
  short pollRevents = 0;

  // Descriptors that are closed: fstat and write fail with EBADF, and open
  // hands out the lowest of them. Every open descriptor is a pipe (or, in
  // `terminals`, a terminal), never a file that could be both input and
  // output.
  std::set<int> closed{};
  int openError = 0;  // the errno of every open, which fails, unless 0
  // The errno of every fstat of an open descriptor, which fails, unless 0.
  int fstatError = 0;

  // The descriptors that are terminals; every other is a pipe.
  std::set<int> terminals{};

  // The process's real user id, and the account database.
  uid_t uid = 1000;
  long suggestedBufferBytes = 1024;  // what sysconf suggests
  std::size_t entryBytes = 100;      // the buffer that guest's entry needs
  int lookupError = 0;  // returned by getpwuid_r instead of looking up
  bool hasEntry = true;

  // What happened.
  std::size_t inputUsed = 0;
  std::map<int, std::string> written{};
  int writes = 0;  // to standard output
  int polls = 0;
  int readAttempts = 0;
  int writeAttempts = 0;
  std::vector<std::pair<std::string, int>> opened{};  // path and flags
  std::vector<std::size_t> bufferSizes{};             // offered to getpwuid_r

  [[nodiscard]] const std::string& out() { return written[1]; }
  [[nodiscard]] const std::string& err() { return written[2]; }

  // The calls, bound to this fake, which must outlive them.
  sys::SystemCalls calls();

  // The fake calls; public only so that the struct stays an aggregate.
  ssize_t read(void* buffer, std::size_t count);
  ssize_t write(int fd, const void* buffer, std::size_t count);
  int poll(pollfd* fds);
  int fstat(int fd, struct stat* status) const;
  int open(const char* path, int flags);
  long sysconf(int name) const;
  int getpwuid_r(uid_t id, passwd* entry, char* buffer, std::size_t size,
                 passwd** result);
  int isatty(int fd) const;

  // Code that would wait without end fails at this many polls in a row
  // without progress instead (poll fails with ELOOP), so that its test
  // fails rather than hangs.
  static constexpr int kPollBound = 1000;
  int pollsSinceProgress = 0;  // reset by every read or write that works
};

}  // namespace vor::testing_support
