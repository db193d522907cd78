// make_corpus BYTES CORPUS [WRITES]: writes a program corpus of about BYTES
// bytes to CORPUS, the same bytes on every run, and, when WRITES is given,
// the write calls that vor should make for it when this user runs it (each
// a 4-byte native-endian length, then its bytes), as the tests' reference
// session has them: what write_floor replays.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "corpus.hpp"
#include "support/reference.hpp"
#include "sys/account.hpp"
#include "sys/system_calls.hpp"

namespace vor {
namespace {

void record(std::ofstream& out, std::string_view bytes) {
  const auto length = static_cast<std::uint32_t>(bytes.size());
  out.write(reinterpret_cast<const char*>(&length), sizeof length);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool writeRecords(const char* path, std::string_view corpus) {
  const sys::SystemCalls calls = sys::RealSystemCalls();
  const sys::LoginName login = sys::LookupLoginName(calls.getuid(), calls);
  const reference::Session session =
      reference::ExpectedSession(login.name, corpus);
  std::ofstream writes(path, std::ios::binary);
  const std::string_view out = session.out;
  std::size_t begin = 0;
  for (const std::size_t end : session.writeEnds) {
    record(writes, out.substr(begin, end - begin));
    begin = end;
  }
  return static_cast<bool>(writes.flush());
}

int run(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: make_corpus BYTES CORPUS [WRITES]\n");
    return 2;
  }
  const std::string corpus = bench::programCorpus(std::stoull(argv[1]));
  std::ofstream out(argv[2], std::ios::binary);
  if (!(out << corpus).flush()) {
    return 1;
  }
  return argc == 4 && !writeRecords(argv[3], corpus) ? 1 : 0;
}

}  // namespace
}  // namespace vor

int main(int argc, char** argv) { return vor::run(argc, argv); }
