/*
 * Fills the record with the platform's own functions; open needs a lambda because ::open is
 * variadic and the member takes no mode.
 */
#include "sys/system_calls.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace vor::sys {

SystemCalls RealSystemCalls() {
  return {
      .read = ::read,
      .write = ::write,
      .poll = ::poll,
      .fstat = ::fstat,
      .open = [](const char* path, int flags) { return ::open(path, flags); },
      .sysconf = ::sysconf,
      .getpwuid_r = ::getpwuid_r,
      .getuid = ::getuid,
      .isatty = ::isatty};
}

}  // namespace vor::sys
