// The least a program can do before vor's first prompt: look up the login
// name with getpwuid_r, write the greeting, the banner and the prompt, and
// read standard input to its end.

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 1024);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr) {
    return 2;
  }
  char greeting[512];
  const int length = std::snprintf(
      greeting, sizeof greeting,
      "Hello %s! This is the best programming language (it's the vor so of "
      "course it's the best)\n",
      found->pw_name);
  if (write(STDOUT_FILENO, greeting, static_cast<std::size_t>(length)) < 0 ||
      write(STDOUT_FILENO, "WRITE\nCOMMANDS\nNOW\n", 19) < 0 ||
      write(STDOUT_FILENO, "=> ", 3) < 0) {
    return 1;
  }
  char input[4096];
  while (read(STDIN_FILENO, input, sizeof input) > 0) {
  }
  return 0;
}
