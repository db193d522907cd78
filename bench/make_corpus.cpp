// make_corpus BYTES CORPUS WRITES: writes a program corpus of about BYTES
// bytes to CORPUS, and to WRITES the exact sequence of writes that vor makes
// for it (each a 4-byte native-endian length, then the bytes).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "corpus.hpp"
#include "vor/entry/entry.hpp"
#include "vor/lexer/lexer.hpp"
#include "vor/repl/repl.hpp"
#include "vor/sys/account.hpp"

namespace vor {
namespace {

void record(std::ofstream& out, std::string_view bytes) {
  const auto length = static_cast<std::uint32_t>(bytes.size());
  out.write(reinterpret_cast<const char*>(&length), sizeof length);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int run(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_corpus BYTES CORPUS WRITES\n");
    return 2;
  }
  const std::string corpus = bench::programCorpus(std::stoull(argv[1]));
  std::ofstream(argv[2], std::ios::binary) << corpus;

  const sys::SystemCalls calls = sys::RealSystemCalls();
  const sys::LoginName login = sys::LookupLoginName(calls.getuid(), calls);
  std::ofstream writes(argv[3], std::ios::binary);
  record(writes, vor::Greeting(login.name));
  record(writes, vor::kBanner);
  std::string_view rest(corpus);
  std::string line;
  while (!rest.empty()) {
    record(writes, repl::kPrompt);
    const std::size_t lf = rest.find('\n');
    lexer::Lexer lexer = lexer::New(std::string(rest.substr(0, lf)));
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    for (token::Token tok = lexer.NextToken(); tok.Type != token::kEndOfFile;
         tok = lexer.NextToken()) {
      line.resize(repl::TokenLineBytes(tok));
      repl::FormatTokenLine(tok, line.data());
      record(writes, line);
    }
  }
  record(writes, repl::kPrompt);
  return writes ? 0 : 1;
}

}  // namespace
}  // namespace vor

int main(int argc, char** argv) { return vor::run(argc, argv); }
