// write_floor WRITES: makes exactly the write calls recorded in WRITES (see
// make_corpus), to standard output. The records are mapped, with their
// pages populated, before the first write: what is left is the cost of the
// writes themselves, the floor for a whole run of vor.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) {
    return 2;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  void* mapped =
      mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (mapped == MAP_FAILED) {
    return 2;
  }
  const auto* records = static_cast<const char*>(mapped);
  for (std::size_t at = 0; at + 4 <= size;) {
    std::uint32_t length = 0;
    std::memcpy(&length, records + at, sizeof length);
    at += sizeof length;
    if (write(STDOUT_FILENO, records + at, length) != length) {
      return 1;
    }
    at += length;
  }
  return 0;
}
