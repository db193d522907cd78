// The least a program can do before vor's first prompt: look up the login
// name with getpwuid_r, write the greeting, the banner and the prompt, and
// read standard input to its end.

#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/reference.hpp"

int main() {
  const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 1024);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr) {
    return 2;
  }
  const std::string greeting = vor::reference::ExpectedGreeting(found->pw_name);
  const std::string banner =
      vor::reference::ExpectedOpening(found->pw_name).substr(greeting.size());
  if (write(STDOUT_FILENO, greeting.data(), greeting.size()) < 0 ||
      write(STDOUT_FILENO, banner.data(), banner.size()) < 0 ||
      write(STDOUT_FILENO, "=> ", 3) < 0) {
    return 1;
  }
  char input[4096];
  while (read(STDIN_FILENO, input, sizeof input) > 0) {
  }
  return 0;
}
