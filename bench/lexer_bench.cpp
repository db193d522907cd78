// How fast the lexer is as its users use it. Every benchmark drives a lexer
// from a function of its own, which the compiler does not inline into the
// timing loop, and uses every token as a user of NextToken does: its type
// compared with "EOF" as a string, and its type's size, its type's first
// byte and its literal's size added up. So the figures are those of the
// code a user's compiler makes, not of a loop whose results it can drop.
//
// Names are LEXER/CORPUS/MODE:
//   LEXER   vor           NextToken of the vor headers this was built
//                         against (VOR_BENCH_HEADERS, bench/CMakeLists.txt)
//           vor_lexemes   NextLexeme, each lexeme's kind, size and first
//                         byte used likewise (vor 3 and later)
//           vor_range     a range-for over Lexemes, used alike (vor 3)
//           vor_parse     a whole parse (bench/parser.hpp) over NextLexeme
//                         (vor 2.1 and later)
//           vor_places    the line and column of every lexeme through a
//                         LineIndex, the lexemes found beforehand (3.1)
//           vor_reset     one lexer for all lines, Reset to each, by
//                         NextLexeme (3.1; line modes alone)
//           vor_in_place  a lexer in place per line, by NextLexeme (3.1;
//                         line modes alone)
//           one_table, re2c, flex   the peers of bench/peers/, by
//                         NextToken
//           floor         no lexer: each byte's class read from a table of
//                         256 and added up, the least that a lexer which
//                         reads every byte through a table does
//   CORPUS  program, operators, hostile, identifiers (bench/corpus.hpp),
//           of kCorpusBytes each; the parse reads a program of 20 MiB
//   MODE    whole        one lexer over the whole corpus
//           per_line     a fresh lexer per line, as the vor program lexes
//           lines_1_15, lines_16_31, lines_32_63, lines_64_up
//                        the same over the program corpus's lines of that
//                        many bytes alone: the shortest, such as `  }` and
//                        `  } else {`, are the commonest lines of a
//                        program and what a person types at the prompt.
//                        The other corpora's lines are made by rules of
//                        their own (bench/corpus.hpp).
//
// bench/alternate times two of them side by side.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <vor/lexer/lexer.hpp>

// The version of the lexer timed, as VOR_VERSION counts it: the release
// that bench/build-version builds, or this tree's own headers' version.
#if !defined(VOR_BENCH_VERSION)
#include <vor/version.hpp>
#define VOR_BENCH_VERSION VOR_VERSION
#endif

#include "corpus.hpp"
#include "peers/one_table.hpp"
#if defined(VOR_BENCH_RE2C)
#include "re2c_lexer.hpp"
#endif
#if defined(VOR_BENCH_FLEX)
#include "peers/flex_peer.hpp"
#endif
#if VOR_BENCH_VERSION >= 20100
#include "parser.hpp"
#endif

namespace {

using vor::bench::kCorpusBytes;
constexpr std::size_t kParseBytes = 20 << 20;

struct Corpus {
  std::string text;
  std::vector<std::string_view> lines;
};

// The lines as the vor program's line reader hands them out: without their
// LF, and without one CR before it.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
  }
  return lines;
}

// Lines of `shortest` to `longest` bytes.
struct LineLengths {
  std::size_t shortest = 0;
  std::size_t longest = SIZE_MAX;

  [[nodiscard]] bool all() const {
    return shortest == 0 && longest == SIZE_MAX;
  }
};

// The corpus's lines of those lengths, each with its LF, and nothing else.
Corpus linesWithin(const Corpus& corpus, LineLengths lengths) {
  Corpus some;
  for (const std::string_view line : corpus.lines) {
    if (line.size() >= lengths.shortest && line.size() <= lengths.longest) {
      some.text.append(line);
      some.text += '\n';
    }
  }
  some.lines = linesOf(some.text);
  return some;
}

using MakeText = std::string (*)(std::size_t);

// Each corpus is made when a benchmark first asks for it, so that a run
// filtered to a few benchmarks makes only the corpora they use.
const Corpus& corpusNamed(const std::string& name, MakeText makeText,
                          std::size_t bytes, LineLengths lengths = {}) {
  static std::map<std::string, Corpus> corpora;
  const std::string key = name + "/" + std::to_string(bytes) + "/" +
                          std::to_string(lengths.shortest) + "-" +
                          std::to_string(lengths.longest);
  if (const auto found = corpora.find(key); found != corpora.end()) {
    return found->second;
  }
  Corpus corpus{.text = {}, .lines = {}};
  if (!lengths.all()) {
    corpus = linesWithin(corpusNamed(name, makeText, bytes), lengths);
  } else {
    corpus.text = makeText(bytes);
    corpus.lines = linesOf(corpus.text);
  }
  return corpora.emplace(key, std::move(corpus)).first->second;
}

// The user's side of NextToken.
template <typename Lexer>
[[gnu::noinline]] std::uint64_t consumeTokens(Lexer& lexer) {
  std::uint64_t sum = 0;
  for (;;) {
    const auto tok = lexer.NextToken();
    if (tok.Type == "EOF") {
      return sum;
    }
    sum += tok.Type.size() + static_cast<unsigned char>(tok.Type[0]) +
           tok.Literal.size();
  }
}

#if VOR_BENCH_VERSION >= 30000
// The bytes the lexer reads: before 3.1, always the text it owns.
template <typename Lexer>
std::string_view textOf(const Lexer& lexer) {
#if VOR_BENCH_VERSION >= 30100
  return lexer.Text();
#else
  return lexer.input();
#endif
}

// The user's side of NextLexeme: the same sum from the lexeme's kind, size
// and first byte.
[[gnu::noinline]] std::uint64_t consumeLexemes(vor::lexer::Lexer& lexer) {
  std::uint64_t sum = 0;
  for (;;) {
    const vor::lexer::Lexeme lexeme = lexer.NextLexeme();
    if (lexeme.kind == vor::token::Kind::kEndOfFile) {
      return sum;
    }
    sum += static_cast<std::uint64_t>(lexeme.kind) + lexeme.size +
           static_cast<unsigned char>(textOf(lexer)[lexeme.offset]);
  }
}

// The same through the range, which also yields the EOF of a 0 byte.
[[gnu::noinline]] std::uint64_t consumeRange(vor::lexer::Lexemes& lexemes) {
  std::uint64_t sum = 0;
  for (const vor::lexer::Lexeme lexeme : lexemes) {
    sum += static_cast<std::uint64_t>(lexeme.kind) + lexeme.size +
           static_cast<unsigned char>(textOf(lexemes)[lexeme.offset]);
  }
  return sum;
}
#endif

// The floor's "lexer": a text, and nothing made of it but the sum of its
// bytes' classes (white space, letter, digit or other).
class ByteClasses {
 public:
  explicit ByteClasses(std::string text) : text_(std::move(text)) {}
  [[nodiscard]] const std::string& input() const { return text_; }
  std::string TakeInput() { return std::move(text_); }

 private:
  std::string text_;
};

constexpr std::array<std::uint8_t, 256> makeClassTable() {
  std::array<std::uint8_t, 256> classes{};
  for (const char c : {' ', '\t', '\n', '\r'}) {
    classes[static_cast<unsigned char>(c)] = 1;
  }
  for (int c = 0; c < 256; ++c) {
    const bool letter =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (letter) {
      classes[static_cast<std::size_t>(c)] = 2;
    } else if (c >= '0' && c <= '9') {
      classes[static_cast<std::size_t>(c)] = 3;
    }
  }
  return classes;
}

constexpr std::array<std::uint8_t, 256> kClassTable = makeClassTable();

[[gnu::noinline]] std::uint64_t consumeClasses(ByteClasses& text) {
  std::uint64_t sum = 0;
  for (const char c : text.input()) {
    sum += kClassTable[static_cast<unsigned char>(c)];
  }
  return sum;
}

void report(benchmark::State& state, const Corpus& corpus, std::uint64_t sum) {
  benchmark::DoNotOptimize(sum);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(corpus.text.size()));
}

// The text's storage is handed back after each pass, so that no pass pays
// for allocating or faulting in the corpus, as no user who lexes one text
// after another does.
template <typename Lexer, typename Consume>
void whole(benchmark::State& state, const Corpus& corpus, Consume consume) {
  std::string text;
  std::uint64_t sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    text = corpus.text;
    state.ResumeTiming();
    Lexer lexer(std::move(text));
    sum += consume(lexer);
    text = lexer.TakeInput();
  }
  report(state, corpus, sum);
}

template <typename Lexer, typename Consume>
void perLine(benchmark::State& state, const Corpus& corpus, Consume consume) {
  std::string text;
  std::uint64_t sum = 0;
  for (auto _ : state) {
    for (const std::string_view line : corpus.lines) {
      text.assign(line);
      Lexer lexer(std::move(text));
      sum += consume(lexer);
      text = lexer.TakeInput();
    }
  }
  report(state, corpus, sum);
}

void classesOnly(benchmark::State& state, const Corpus& corpus, bool byLine) {
  const auto consume = [](ByteClasses& text) { return consumeClasses(text); };
  byLine ? perLine<ByteClasses>(state, corpus, consume)
         : whole<ByteClasses>(state, corpus, consume);
}

template <typename Lexer>
void tokens(benchmark::State& state, const Corpus& corpus, bool byLine) {
  const auto consume = [](Lexer& lexer) { return consumeTokens(lexer); };
  byLine ? perLine<Lexer>(state, corpus, consume)
         : whole<Lexer>(state, corpus, consume);
}

// Made from a std::string, as every version since 2.0 is: the lexer made
// in place, with no lexer moved (a base made from New's result would be).
struct VorLexer : vor::lexer::Lexer {
  using vor::lexer::Lexer::Lexer;
};

#if VOR_BENCH_VERSION >= 30000
void lexemes(benchmark::State& state, const Corpus& corpus, bool byLine) {
  const auto consume = [](vor::lexer::Lexer& lexer) {
    return consumeLexemes(lexer);
  };
  byLine ? perLine<vor::lexer::Lexer>(state, corpus, consume)
         : whole<vor::lexer::Lexer>(state, corpus, consume);
}

void range(benchmark::State& state, const Corpus& corpus, bool byLine) {
  const auto consume = [](vor::lexer::Lexemes& lexemes) {
    return consumeRange(lexemes);
  };
  byLine ? perLine<vor::lexer::Lexemes>(state, corpus, consume)
         : whole<vor::lexer::Lexemes>(state, corpus, consume);
}
#endif

#if VOR_BENCH_VERSION >= 30100
// The two ways to lex line after line that make no lexer of its own for
// each line: one lexer pointed at each line in turn by Reset, which copies
// the line into the storage it keeps, and a lexer in place on each line.
// Both are set against a new owning lexer per line (vor_lexemes).
void reset(benchmark::State& state, const Corpus& corpus, bool /*byLine*/) {
  vor::lexer::Lexer lexer;
  std::uint64_t sum = 0;
  for (auto _ : state) {
    for (const std::string_view line : corpus.lines) {
      lexer.Reset(line);
      sum += consumeLexemes(lexer);
    }
  }
  report(state, corpus, sum);
}

void inPlace(benchmark::State& state, const Corpus& corpus, bool /*byLine*/) {
  std::uint64_t sum = 0;
  for (auto _ : state) {
    for (const std::string_view line : corpus.lines) {
      vor::lexer::Lexer lexer(std::in_place, line);
      sum += consumeLexemes(lexer);
    }
  }
  report(state, corpus, sum);
}

// The place of every lexeme of the text through a LineIndex: the index
// made, then each offset's line and column, used as a message would use
// them. The lexemes are found before the timing starts, so this times the
// places alone, to set against the lexing (vor_lexemes) of the same text.
void places(benchmark::State& state, const Corpus& corpus, bool /*byLine*/) {
  std::vector<std::size_t> offsets;
  vor::lexer::Lexer lexer(corpus.text);
  for (vor::lexer::Lexeme l = lexer.NextLexeme(); !l.end;
       l = lexer.NextLexeme()) {
    offsets.push_back(l.offset);
  }
  std::uint64_t sum = 0;
  for (auto _ : state) {
    const vor::lexer::LineIndex lines(corpus.text);
    for (const std::size_t offset : offsets) {
      const vor::lexer::Place place = lines.PlaceOf(offset);
      sum += place.line + place.column;
    }
  }
  report(state, corpus, sum);
}
#endif

#if VOR_BENCH_VERSION >= 20100
void parse(benchmark::State& state, const Corpus& corpus, bool /*byLine*/) {
  std::uint64_t sum = 0;
  std::string text;
  for (auto _ : state) {
    state.PauseTiming();
    text = corpus.text;
    state.ResumeTiming();
    const bench::ParseResult result = bench::Parse(std::move(text));
    if (!result.error.empty()) {
      state.SkipWithError(result.error.c_str());
      return;
    }
    sum += result.checksum;
  }
  report(state, corpus, sum);
}
#endif

using Measure = void (*)(benchmark::State&, const Corpus&, bool);

struct Lexer {
  const char* name;
  Measure measure;
  bool byLine = true;  // whether it has the modes of one lexer per line
  bool programsOnly = false;
  std::size_t bytes = kCorpusBytes;
  bool whole = true;  // whether it has the mode of one lexer for the text
};

// How a lexer is driven over a corpus: one lexer or one per line, and over
// which lines; a mode of some lines alone is the program corpus's.
struct Mode {
  const char* name;
  bool byLine;
  LineLengths lengths;
};

constexpr std::array<Mode, 6> kModes = {{
    {"whole", false, {}},
    {"per_line", true, {}},
    {"lines_1_15", true, {1, 15}},
    {"lines_16_31", true, {16, 31}},
    {"lines_32_63", true, {32, 63}},
    {"lines_64_up", true, {64, SIZE_MAX}},
}};

int run(int argc, char** argv) {
  const std::array<std::pair<const char*, MakeText>, 4> texts = {
      {{"program", vor::bench::programCorpus},
       {"operators", vor::bench::operatorCorpus},
       {"hostile", vor::bench::hostileCorpus},
       {"identifiers", vor::bench::identifierCorpus}}};
  const std::vector<Lexer> lexers = {
    {"vor", tokens<VorLexer>},
#if VOR_BENCH_VERSION >= 30000
    {"vor_lexemes", lexemes},
    {"vor_range", range},
#endif
#if VOR_BENCH_VERSION >= 30100
    {"vor_places", places, false, true},
    {.name = "vor_reset", .measure = reset, .whole = false},
    {.name = "vor_in_place", .measure = inPlace, .whole = false},
#endif
#if VOR_BENCH_VERSION >= 20100
    {"vor_parse", parse, false, true, kParseBytes},
#endif
    {"one_table", tokens<peer::one_table::Lexer>},
    {"floor", classesOnly},
#if defined(VOR_BENCH_RE2C)
    {"re2c", tokens<peer::re2c::Lexer>},
#endif
#if defined(VOR_BENCH_FLEX)
    {"flex", tokens<peer::flex::Lexer>},
#endif
  };
  for (const Lexer& lexer : lexers) {
    for (const auto& [name, makeText] : texts) {
      const bool program = std::string_view(name) == "program";
      if (lexer.programsOnly && !program) {
        continue;
      }
      for (const Mode& mode : kModes) {
        if ((mode.byLine && !lexer.byLine) || (!mode.byLine && !lexer.whole) ||
            (!mode.lengths.all() && !program)) {
          continue;
        }
        const std::string title =
            std::string(lexer.name) + "/" + name + "/" + mode.name;
        benchmark::RegisterBenchmark(
            title.c_str(),
            [lexer, name = std::string(name), makeText = makeText,
             mode](benchmark::State& state) {
              lexer.measure(
                  state, corpusNamed(name, makeText, lexer.bytes, mode.lengths),
                  mode.byLine);
            })
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return run(argc, argv); }
