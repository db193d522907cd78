// make_corpus BYTES CORPUS [WRITES]: writes a program corpus of about BYTES
// bytes to CORPUS and, when WRITES is given, the exact sequence of writes
// that vor makes for it there (each a 4-byte native-endian length, then the
// bytes), as the reference session of the tests has them.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "corpus.hpp"
#include "tests/support/reference.hpp"
#include "vor/sys/account.hpp"
#include "vor/sys/system_calls.hpp"

namespace vor {
namespace {

void record(std::ofstream& out, std::string_view bytes) {
  const auto length = static_cast<std::uint32_t>(bytes.size());
  out.write(reinterpret_cast<const char*>(&length), sizeof length);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int run(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: make_corpus BYTES CORPUS [WRITES]\n");
    return 2;
  }
  const std::string corpus = bench::programCorpus(std::stoull(argv[1]));
  std::ofstream(argv[2], std::ios::binary) << corpus;
  if (argc == 3) {
    return 0;
  }

  const sys::SystemCalls calls = sys::RealSystemCalls();
  const sys::LoginName login = sys::LookupLoginName(calls.getuid(), calls);
  const reference::Session session =
      reference::ExpectedSession(login.name, corpus);
  std::ofstream writes(argv[3], std::ios::binary);
  std::size_t begin = 0;
  for (const std::size_t end : session.writeEnds) {
    record(writes, std::string_view(session.out).substr(begin, end - begin));
    begin = end;
  }
  return writes ? 0 : 1;
}

}  // namespace
}  // namespace vor

int main(int argc, char** argv) { return vor::run(argc, argv); }
