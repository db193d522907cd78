// The facts about the program corpus that docs/performance.md quotes to
// explain its figures: how long its lines are, how many of its tokens lie
// near their line's end, how many of its blocks hold an == or a !=, and
// how many of its words of a reserved word's length are reserved words.
// Usage: corpus_stats (no arguments)

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include <vor/lexer/lexer.hpp>

#include "corpus.hpp"

namespace {

constexpr std::size_t kCorpusBytes = 16 << 20;  // as lexer_bench's

bool isWord(std::string_view text) {
  for (const char c : text) {
    if (!vor::lexer::detail::isLetter(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return !text.empty();
}

double share(std::size_t part, std::size_t whole) {
  return whole == 0
             ? 0.0
             : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

struct LineFacts {
  std::size_t lines = 0;
  std::size_t bytes = 0;
  std::size_t shortLines = 0;  // under 16 bytes
  std::size_t midLines = 0;    // 40 to 80 bytes
  std::size_t tokens = 0;      // a lexer per line
  std::size_t nearEnd = 0;     // beginning within 8 bytes of the line's end
  std::size_t words = 0;       // of two to six letters
  std::size_t reserved = 0;    // of those words
};

void addTokens(std::string_view line, LineFacts& facts) {
  vor::lexer::Lexer lexer(std::in_place, line);
  for (vor::lexer::Lexeme lexeme = lexer.NextLexeme(); !lexeme.end;
       lexeme = lexer.NextLexeme()) {
    ++facts.tokens;
    facts.nearEnd += lexeme.offset + 8 > line.size() ? 1U : 0U;
    const std::string_view spelled = lexer.TextOf(lexeme);
    if (isWord(spelled) && spelled.size() >= 2 && spelled.size() <= 6) {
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
    facts.shortLines += line.size() < 16 ? 1U : 0U;
    facts.midLines += line.size() >= 40 && line.size() <= 80 ? 1U : 0U;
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
  const std::string text = vor::bench::programCorpus(kCorpusBytes);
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
  std::printf("lines under 16 bytes: %zu (%.1f %%)\n", facts.shortLines,
              share(facts.shortLines, facts.lines));
  std::printf("lines of 40 to 80 bytes: %zu (%.1f %%)\n", facts.midLines,
              share(facts.midLines, facts.lines));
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
