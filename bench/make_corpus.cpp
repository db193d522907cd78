// make_corpus BYTES CORPUS: writes a program corpus of about BYTES bytes to
// CORPUS, the same bytes on every run.

#include <cstdio>
#include <fstream>
#include <string>

#include "corpus.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_corpus BYTES CORPUS\n");
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << vor::bench::programCorpus(std::stoull(argv[1]));
  return out.flush() ? 0 : 1;
}
