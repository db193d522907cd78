// Lexer throughput against two floors, per corpus:
//   whole     NextToken over the whole corpus in one Lexer;
//   per_line  a fresh Lexer per line, as the loop makes them;
//   per_line_lexemes  the same through NextLexeme, as a parser reads them;
//   bytes     one pass classifying every byte through a 256-entry table,
//             the cost of touching each byte;
//   tokens    making, returning and destroying the same Token values from
//             boundaries found before timing, the cost no lexer with this
//             interface can beat;
//   switch_on_kind, if_chain_on_type  what a parser pays to classify each
//             token of the corpus, lexed before timing (a binding power for
//             each operator, as a precedence table gives): a switch on
//             Lexeme::kind against an if chain over Token::Type.
// Compare the ratios of bytes/s within one run, not absolute figures.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "corpus.hpp"
#include "tests/support/reference.hpp"
#include "vor/lexer/lexer.hpp"

namespace vor {
namespace {

constexpr std::size_t kCorpusBytes = 16 << 20;

struct Corpus {
  std::string name;
  std::string text;
  std::vector<std::string_view> lines{};
  // The tokens, as (Kind, which is its index in token::kTypes; slice of
  // `literals`), for the token floor.
  std::vector<std::uint8_t> kinds{};
  std::vector<std::uint32_t> literalEnds{};
  std::string literals{};
};

Corpus makeCorpus(std::string name, std::string text) {
  Corpus corpus{.name = std::move(name), .text = std::move(text)};
  // The lines as the program's line reader hands them out.
  reference::LineSplitter splitter{.bytes = corpus.text};
  for (reference::NextLine line = reference::TakeLine(splitter);
       line.kind == reference::NextLine::Kind::kLine;
       line = reference::TakeLine(splitter)) {
    corpus.lines.push_back(
        std::string_view(corpus.text).substr(line.start, line.text.size()));
  }
  corpus.kinds.reserve(corpus.text.size());
  corpus.literalEnds.reserve(corpus.text.size());
  corpus.literals.reserve(corpus.text.size() * 2);
  lexer::Lexer lexer = lexer::New(corpus.text);
  for (lexer::Lexeme lexeme = lexer.NextLexeme();
       lexeme.kind != token::Kind::kEndOfFile; lexeme = lexer.NextLexeme()) {
    corpus.kinds.push_back(static_cast<std::uint8_t>(lexeme.kind));
    corpus.literals += lexeme.token.Literal;
    corpus.literalEnds.push_back(
        static_cast<std::uint32_t>(corpus.literals.size()));
  }
  return corpus;
}

void report(benchmark::State& state, const Corpus& corpus) {
  const auto iterations = static_cast<std::int64_t>(state.iterations());
  state.SetBytesProcessed(iterations *
                          static_cast<std::int64_t>(corpus.text.size()));
  state.counters["tokens"] =
      benchmark::Counter(static_cast<double>(corpus.kinds.size()) *
                             static_cast<double>(iterations),
                         benchmark::Counter::kIsRate);
}

// Takes every token up to EOF, as the loop does, and returns how many.
std::size_t lexToEnd(lexer::Lexer& lexer) {
  std::size_t count = 0;
  for (;;) {
    token::Token tok = lexer.NextToken();
    if (tok.Type == token::kEndOfFile) {
      return count;
    }
    benchmark::DoNotOptimize(tok);
    ++count;
  }
}

// The same through NextLexeme, as a parser takes them: each token with its
// kind and offset.
std::size_t lexemesToEnd(lexer::Lexer& lexer) {
  std::size_t count = 0;
  for (;;) {
    lexer::Lexeme lexeme = lexer.NextLexeme();
    if (lexeme.kind == token::Kind::kEndOfFile) {
      return count;
    }
    benchmark::DoNotOptimize(lexeme);
    ++count;
  }
}

void wholeCorpus(benchmark::State& state, const Corpus& corpus) {
  // The text's storage is handed back after each pass, so no iteration
  // pays for allocating or faulting in 16 MiB.
  std::string text;
  for (auto _ : state) {
    state.PauseTiming();
    text = corpus.text;
    state.ResumeTiming();
    lexer::Lexer lexer = lexer::New(std::move(text));
    benchmark::DoNotOptimize(lexToEnd(lexer));
    text = lexer.TakeInput();
  }
  report(state, corpus);
}

template <std::size_t (*kLexToEnd)(lexer::Lexer&)>
void perLine(benchmark::State& state, const Corpus& corpus) {
  std::string text;
  for (auto _ : state) {
    std::size_t count = 0;
    for (const std::string_view line : corpus.lines) {
      text.assign(line);
      lexer::Lexer lexer = lexer::New(std::move(text));
      count += kLexToEnd(lexer);
      text = lexer.TakeInput();
    }
    benchmark::DoNotOptimize(count);
  }
  report(state, corpus);
}

constexpr std::array<std::uint8_t, 256> makeClasses() {
  std::array<std::uint8_t, 256> classes{};
  for (unsigned c = 0; c < 256; ++c) {
    const bool letter =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    classes[c] = letter ? 1 : (c >= '0' && c <= '9') ? 2 : 3;
  }
  return classes;
}

void byteFloor(benchmark::State& state, const Corpus& corpus) {
  static constexpr std::array<std::uint8_t, 256> kClasses = makeClasses();
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (const char c : corpus.text) {
      sum += kClasses[static_cast<unsigned char>(c)];
    }
    benchmark::DoNotOptimize(sum);
  }
  report(state, corpus);
}

token::Token makeToken(const Corpus& corpus, std::size_t i,
                       std::uint32_t begin) {
  return {token::kTypes[corpus.kinds[i]],
          std::string(corpus.literals.data() + begin,
                      corpus.literalEnds[i] - begin)};
}

void tokenFloor(benchmark::State& state, const Corpus& corpus) {
  for (auto _ : state) {
    std::uint32_t begin = 0;
    for (std::size_t i = 0; i < corpus.kinds.size(); ++i) {
      token::Token tok = makeToken(corpus, i, begin);
      benchmark::DoNotOptimize(tok);
      begin = corpus.literalEnds[i];
    }
  }
  report(state, corpus);
}

int powerOfKind(token::Kind kind) {
  switch (kind) {
    case token::Kind::kAssign:
      return 1;
    case token::Kind::kEqual:
    case token::Kind::kNotEqual:
      return 2;
    case token::Kind::kLess:
    case token::Kind::kGreater:
      return 3;
    case token::Kind::kPlus:
    case token::Kind::kMinus:
      return 4;
    case token::Kind::kAsterisk:
    case token::Kind::kSlash:
      return 5;
    case token::Kind::kBang:
      return 6;
    default:
      return 0;
  }
}

int powerOfType(token::TokenType type) {
  if (type == token::kAssign) {
    return 1;
  }
  if (type == token::kEqual || type == token::kNotEqual) {
    return 2;
  }
  if (type == token::kLess || type == token::kGreater) {
    return 3;
  }
  if (type == token::kPlus || type == token::kMinus) {
    return 4;
  }
  if (type == token::kAsterisk || type == token::kSlash) {
    return 5;
  }
  if (type == token::kBang) {
    return 6;
  }
  return 0;
}

template <bool kBySwitch>
void classify(benchmark::State& state, const Corpus& corpus) {
  std::vector<lexer::Lexeme> lexemes;
  lexemes.reserve(corpus.kinds.size());
  for (const lexer::Lexeme& lexeme : lexer::Lexemes(corpus.text)) {
    lexemes.push_back(lexeme);
  }
  for (auto _ : state) {
    long sum = 0;
    for (const lexer::Lexeme& lexeme : lexemes) {
      sum +=
          kBySwitch ? powerOfKind(lexeme.kind) : powerOfType(lexeme.token.Type);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ns_per_token"] = benchmark::Counter(
      static_cast<double>(lexemes.size()) *
          static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each corpus is made when a benchmark first asks for it, so that a run
// filtered to a few benchmarks makes only the corpora they use.
using MakeText = std::string (*)(std::size_t);

const Corpus& corpusNamed(const std::string& name, MakeText makeText) {
  static std::map<std::string, Corpus> corpora;
  const auto found = corpora.find(name);
  if (found != corpora.end()) {
    return found->second;
  }
  return corpora.emplace(name, makeCorpus(name, makeText(kCorpusBytes)))
      .first->second;
}

int run(int argc, char** argv) {
  const std::array<std::pair<const char*, MakeText>, 4> texts = {
      {{"program", bench::programCorpus},
       {"words", bench::wordCorpus},
       {"operators", bench::operatorCorpus},
       {"hostile", bench::hostileCorpus}}};
  using Mode = void (*)(benchmark::State&, const Corpus&);
  const std::array<std::pair<const char*, Mode>, 7> modes = {
      {{"whole", wholeCorpus},
       {"per_line", perLine<lexToEnd>},
       {"per_line_lexemes", perLine<lexemesToEnd>},
       {"bytes", byteFloor},
       {"tokens", tokenFloor},
       {"switch_on_kind", classify<true>},
       {"if_chain_on_type", classify<false>}}};
  for (const auto& [name, makeText] : texts) {
    for (const auto& [mode, measure] : modes) {
      benchmark::RegisterBenchmark(
          (std::string(name) + "/" + mode).c_str(),
          [name = std::string(name), makeText = makeText,
           measure = measure](benchmark::State& state) {
            measure(state, corpusNamed(name, makeText));
          })
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.5);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace
}  // namespace vor

int main(int argc, char** argv) { return vor::run(argc, argv); }
