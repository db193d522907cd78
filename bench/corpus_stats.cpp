// The facts about the program corpus that docs/performance.md quotes to
// explain its figures: how long its lines are, how many fall in each of
// lexer_bench's groups of line lengths, how many of its tokens lie near
// their line's end, how many of its blocks hold an == or a !=, and
// how many of its words of a reserved word's length are reserved words.
// Usage: corpus_stats (no arguments)

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <vor/lexer/lexer.hpp>

#include "corpus.hpp"

namespace {

// A word is an identifier or a reserved word.
bool isWord(vor::token::Kind kind, std::string_view text) {
  return kind == vor::token::Kind::kIdent ||
         vor::token::Keywords.contains(text);
}

// lexer_bench's groups of lines by length: 1-15, 16-31, 32-63 and 64 bytes
// and more; empty lines are in none.
struct Group {
  const char* name;
  std::size_t shortest;
  std::size_t longest;
};
constexpr std::array<Group, 4> kGroups = {{{"1 to 15 bytes", 1, 15},
                                           {"16 to 31 bytes", 16, 31},
                                           {"32 to 63 bytes", 32, 63},
                                           {"64 bytes or more", 64, SIZE_MAX}}};

double share(std::size_t part, std::size_t whole) {
  return whole == 0
             ? 0.0
             : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

struct LineFacts {
  std::size_t lines = 0;
  std::size_t bytes = 0;
  std::array<std::size_t, kGroups.size()> groupLines{};
  std::array<std::size_t, kGroups.size()> groupBytes{};
  std::size_t tokens = 0;    // a lexer per line
  std::size_t nearEnd = 0;   // beginning within 8 bytes of the line's end
  std::size_t words = 0;     // of two to six letters
  std::size_t reserved = 0;  // of those words
};

void addTokens(std::string_view line, LineFacts& facts) {
  vor::lexer::Lexer lexer(std::in_place, line);
  for (vor::lexer::Lexeme lexeme = lexer.NextLexeme(); !lexeme.end;
       lexeme = lexer.NextLexeme()) {
    ++facts.tokens;
    facts.nearEnd += lexeme.offset + 8 > line.size() ? 1U : 0U;
    const std::string_view spelled = lexer.TextOf(lexeme);
    if (isWord(lexeme.kind, spelled) && spelled.size() >= 2 &&
        spelled.size() <= 6) {
      ++facts.words;
      facts.reserved += lexeme.kind != vor::token::Kind::kIdent ? 1U : 0U;
    }
  }
}

LineFacts lineFactsOf(std::string_view text) {
  LineFacts facts;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    const std::string_view line = text.substr(0, lf);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    ++facts.lines;
    facts.bytes += line.size();
    for (std::size_t g = 0; g < kGroups.size(); ++g) {
      if (line.size() >= kGroups[g].shortest &&
          line.size() <= kGroups[g].longest) {
        ++facts.groupLines[g];
        facts.groupBytes[g] += line.size();
      }
    }
    addTokens(line, facts);
  }
  return facts;
}

// Whether an == or a != begins in the 64 bytes from `at`.
bool pairBeginsIn(std::string_view text, std::size_t at) {
  for (std::size_t i = at; i < at + 64 && i + 1 < text.size(); ++i) {
    if ((text[i] == '=' || text[i] == '!') && text[i + 1] == '=') {
      return true;
    }
  }
  return false;
}

}  // namespace

int main() {
  const std::string text = vor::bench::programCorpus(vor::bench::kCorpusBytes);
  const LineFacts facts = lineFactsOf(text);
  std::size_t blocks = 0;
  std::size_t blocksWithPairs = 0;
  for (std::size_t at = 0; at < text.size(); at += 64) {
    ++blocks;
    blocksWithPairs += pairBeginsIn(text, at) ? 1U : 0U;
  }

  std::printf(
      "lines: %zu, %.1f bytes on average\n", facts.lines,
      static_cast<double>(facts.bytes) / static_cast<double>(facts.lines));
  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    std::printf(
        "lines of %s: %zu (%.1f %% of the lines, %.1f %% of "
        "the bytes)\n",
        kGroups[g].name, facts.groupLines[g],
        share(facts.groupLines[g], facts.lines),
        share(facts.groupBytes[g], facts.bytes));
  }
  std::printf(
      "tokens, a lexer per line: %zu; within 8 bytes of the "
      "line's end: %zu (%.1f %%)\n",
      facts.tokens, facts.nearEnd, share(facts.nearEnd, facts.tokens));
  std::printf("words of 2 to 6 letters: %zu; reserved words: %zu (%.1f %%)\n",
              facts.words, facts.reserved, share(facts.reserved, facts.words));
  std::printf(
      "blocks of 64 bytes: %zu; with an == or a != beginning in "
      "them: %zu (%.1f %%)\n",
      blocks, blocksWithPairs, share(blocksWithPairs, blocks));
  return 0;
}
