// Preloaded into the program by a test (LD_PRELOAD), this plays an account
// lookup module that keeps a descriptor open across calls, as a directory
// service client keeps its socket. On its first call getpwuid_r opens the
// file named by VOR_KEPT_FILE, for reading and writing, and keeps it; it
// writes that descriptor's number to the file named by VOR_KEPT_NOTE; then
// it does the real lookup.
#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int getpwuid_r(uid_t uid, passwd* entry, char* buffer,
                          std::size_t size, passwd** result) {
  static bool opened = false;
  if (!opened) {
    opened = true;
    const char* kept = std::getenv("VOR_KEPT_FILE");
    const char* note = std::getenv("VOR_KEPT_NOTE");
    const int fd = kept != nullptr ? open(kept, O_RDWR) : -1;
    const int noteFd = note != nullptr ? open(note, O_WRONLY | O_TRUNC) : -1;
    if (noteFd >= 0) {
      char number[16];
      const int length = std::snprintf(number, sizeof number, "%d", fd);
      if (write(noteFd, number, static_cast<std::size_t>(length)) < 0) {
        std::abort();
      }
      close(noteFd);
    }
  }
  using Lookup = int (*)(uid_t, passwd*, char*, std::size_t, passwd**);
  const auto real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getpwuid_r"));
  return real(uid, entry, buffer, size, result);
}
