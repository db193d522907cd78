// The raw system calls behind the program's streams and its account lookup,
// gathered in one record that the program is handed, so that tests and fuzz
// targets can play the operating system: streams that deliver bytes in odd
// pieces or fail, an account database, the user id the process runs as.
// (The calls that set the process's own rules, in process.hpp, are made
// directly: a fake could not stand in for them.)
#pragma once

#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace vor::sys {

// Each member has the signature and the errno behaviour of the call it is
// named after.
struct SystemCalls {
  std::function<ssize_t(int fd, void* buffer, std::size_t count)> read;
  std::function<ssize_t(int fd, const void* buffer, std::size_t count)> write;
  std::function<int(pollfd* fds, nfds_t count, int timeout)> poll;
  std::function<int(int fd, struct stat* status)> fstat;
  // open(2) without O_CREAT, so with no mode.
  std::function<int(const char* path, int flags)> open;
  std::function<long(int name)> sysconf;
  std::function<int(uid_t uid, passwd* entry, char* buffer, std::size_t size,
                    passwd** result)>
      getpwuid_r;
  std::function<uid_t()> getuid;
  std::function<int(int fd)> isatty;
};

// The real system calls. Making the record allocates nothing.
SystemCalls RealSystemCalls();

}  // namespace vor::sys
