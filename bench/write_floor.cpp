// write_floor WRITES: makes exactly the write calls recorded in WRITES (see
// make_corpus), to standard output, and nothing else. The records are
// mapped, their pages read in, before the first write, so what is timed is
// the writes themselves: the floor for a whole run of vor over the corpus.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0 || info.st_size == 0) {
    return 2;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  void* mapped =
      mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (mapped == MAP_FAILED) {
    return 2;
  }
  const auto* records = static_cast<const char*>(mapped);
  std::size_t at = 0;
  while (size - at >= sizeof(std::uint32_t)) {
    std::uint32_t length = 0;
    std::memcpy(&length, records + at, sizeof length);
    at += sizeof length;
    if (length > size - at) {
      return 2;
    }
    if (write(STDOUT_FILENO, records + at, length) !=
        static_cast<ssize_t>(length)) {
      return 1;
    }
    at += length;
  }
  return at == size ? 0 : 2;
}
