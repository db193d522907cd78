// write_floor WRITES: makes exactly the write calls recorded in WRITES (see
// make_corpus), to standard output, from bytes loaded before the first one.
// It is the floor for a whole run of vor: the same writes, nothing else.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  std::vector<char> records(std::size_t{1} << 20);
  std::size_t size = 0;
  for (ssize_t n = 1; n > 0;) {
    if (size == records.size()) {
      records.resize(records.size() * 2);
    }
    n = read(fd, records.data() + size, records.size() - size);
    size += n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  for (std::size_t at = 0; at + 4 <= size;) {
    std::uint32_t length = 0;
    std::memcpy(&length, records.data() + at, sizeof length);
    at += sizeof length;
    if (write(STDOUT_FILENO, records.data() + at, length) != length) {
      return 1;
    }
    at += length;
  }
  return 0;
}
