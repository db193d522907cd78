// A parser author's translation unit: the project's own namespaces `lexer`
// and `token`, each with a Lexer and a Token, beside vor's headers, and
// what a parser does with vor's lexer. Prints "parser unit: ok", or what
// went wrong, and exits 1.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <vor/lexer/lexer.hpp>
#include <vor/token/token.hpp>

#include "early_keywords.hpp"
#include "lexer/lexer.hpp"
#include "token/token.hpp"

namespace {

int failures = 0;

void expect(bool holds, std::string_view what) {
  if (!holds) {
    std::cout << "parser unit: " << what << '\n';
    ++failures;
  }
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Every token of a line with a token of every kind starts where its offset
// says: its literal is there (for the byte from 128 up, that byte), only
// white space lies between one token and the next, and EOF is at the end.
// Its lexeme, read beside it from a second lexer, has the same offset, and
// covers the same bytes.
void checkOffsets() {
  const std::string line =
      "let add = fn(x, y) { if (x < y) { return x + y; } else { return !true "
      "== false - 3 * 4 / 2 > 1 != x; } }; ? \xe9";
  vor::lexer::Lexer lexer(line);
  vor::lexer::Lexer lexemes(line);
  std::size_t end = 0;  // where the previous token ends
  std::vector<vor::token::TokenType> kinds;
  for (;;) {
    const vor::token::Token tok = lexer.NextToken();
    const std::size_t offset = lexer.TokenOffset();
    const vor::lexer::Lexeme lexeme = lexemes.NextLexeme();
    expect(lexeme.offset == offset && lexemes.TokenOf(lexeme) == tok,
           "a lexeme is not its token");
    kinds.push_back(tok.Type);
    expect(offset >= end && offset <= line.size(), "an offset is out of order");
    for (std::size_t i = end; i < offset && i < line.size(); ++i) {
      expect(isBlank(line[i]), "an offset skips a byte that is no blank");
    }
    if (tok.Type == vor::token::kEndOfFile) {
      expect(offset == line.size(), "EOF is not at the end of the line");
      expect(lexeme.end && lexeme.size == 0, "the last lexeme is no end");
      break;
    }
    // An ILLEGAL byte from 128 up is one byte of the line, two of literal.
    const bool highByte =
        tok.Type == vor::token::kIllegal && tok.Literal.size() == 2;
    const std::size_t length = highByte ? 1 : tok.Literal.size();
    expect(highByte ? static_cast<unsigned char>(line[offset]) >= 0x80
                    : line.compare(offset, length, tok.Literal) == 0,
           "a token is not at its offset");
    expect(lexeme.size == length &&
               lexemes.TextOf(lexeme) ==
                   std::string_view(line).substr(offset, length),
           "a lexeme does not cover its token's bytes");
    end = offset + length;
  }
  for (const vor::token::TokenType kind : vor::token::kTypes) {
    bool seen = false;
    for (const vor::token::TokenType k : kinds) {
      seen = seen || k == kind;
    }
    expect(seen, "the line lacks a kind of token");
  }
}

void checkMovedFrom() {
  vor::lexer::Lexer from("let x = 5;");
  static_cast<void>(from.NextToken());
  vor::lexer::Lexer to(std::move(from));
  for (int i = 0; i < 3; ++i) {
    // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is tested
    expect(from.NextToken().Type == vor::token::kEndOfFile,
           "a moved-from lexer yields a token");
  }
  expect(to.NextToken().Literal == "x", "the moved-to lexer lost its place");
  vor::lexer::Lexer assigned;
  assigned = std::move(to);
  // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is tested
  expect(to.NextToken().Type == vor::token::kEndOfFile,
         "a lexer moved from by assignment yields a token");
  expect(assigned.NextToken().Type == vor::token::kAssign,
         "the assigned lexer lost its place");
}

}  // namespace

int main() {
  // The project's own lexer and token, beside vor's.
  lexer::Lexer own{};
  const lexer::Token ownToken = own.Next();
  const token::Token ownKind{ownToken.id};
  const token::Lexer ownCount{ownKind.id};
  expect(ownCount.tokens == 1, "the project's own lexer");

  vor::lexer::Lexer braced{"let"};
  expect(braced.NextToken().Type == vor::token::kLet,
         "a braced lexer does not start on its first byte");
  expect(kKeywordsSeenAtStart == 7, "a static initialiser saw " +
                                        std::to_string(kKeywordsSeenAtStart) +
                                        " keywords");
  checkOffsets();
  checkMovedFrom();
  if (failures == 0) {
    std::cout << "parser unit: ok\n";
  }
  return failures == 0 ? 0 : 1;
}
