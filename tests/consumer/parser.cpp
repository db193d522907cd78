// A parser as one is written against vor's lexer: recursive descent with
// precedence climbing over a table indexed by Kind, the current token and
// the next one kept as lexemes, and every error reported at the line and
// column of the token it is about, from that token's own offset. It uses
// no exceptions and no RTTI, so it builds with -fno-exceptions -fno-rtti.
// Checks a table of programs against the messages they must give; prints
// "parser: ok", or each difference and exits 1.
#include <array>
#include <cstddef>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <vor/lexer/lexer.hpp>
#include <vor/token/ostream.hpp>

namespace {

using vor::lexer::Lexeme;
using vor::token::Kind;

constexpr std::size_t indexOf(Kind kind) {
  return static_cast<std::size_t>(kind);
}

// The binding power of each binary operator; 0 for every other kind.
constexpr std::array<int, vor::token::kKindCount> makePrecedence() {
  std::array<int, vor::token::kKindCount> table{};
  table[indexOf(Kind::kEqual)] = 1;
  table[indexOf(Kind::kNotEqual)] = 1;
  table[indexOf(Kind::kLess)] = 2;
  table[indexOf(Kind::kGreater)] = 2;
  table[indexOf(Kind::kPlus)] = 3;
  table[indexOf(Kind::kMinus)] = 3;
  table[indexOf(Kind::kAsterisk)] = 4;
  table[indexOf(Kind::kSlash)] = 4;
  return table;
}
constexpr std::array<int, vor::token::kKindCount> kPrecedence =
    makePrecedence();

class Parser {
 public:
  explicit Parser(std::string_view text)
      : text_(text),
        lexer_(text),
        current_(lexer_.NextLexeme()),
        next_(lexer_.NextLexeme()) {}

  // Parses every statement; returns the first error, or "" for none.
  std::string ParseProgram() {
    while (error_.empty() && current_.kind != Kind::kEndOfFile) {
      parseStatement();
    }
    // The EOF the loop stopped at must be the end of the text.
    if (error_.empty() && current_.offset != text_.size()) {
      fail(current_, "a 0 byte ends the text early");
    }
    return error_;
  }

 private:
  void advance() {
    current_ = std::move(next_);
    next_ = lexer_.NextLexeme();
  }

  // "line:column: what", both counted from 1, of `at`'s first byte.
  void fail(const Lexeme& at, std::string_view what) {
    if (!error_.empty()) {
      return;
    }
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < at.offset; ++i) {
      if (text_[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    std::ostringstream message;
    message << line << ':' << at.offset - lineStart + 1 << ": " << what;
    error_ = message.str();
  }

  void expect(Kind kind, std::string_view what) {
    if (current_.kind != kind) {
      std::ostringstream message;
      message << "expected " << what << ", found " << current_.token;
      fail(current_, message.str());
      return;
    }
    advance();
  }

  void parseStatement() {
    switch (current_.kind) {
      case Kind::kLet:
        advance();
        expect(Kind::kIdent, "a name");
        expect(Kind::kAssign, "=");
        parseExpression(0);
        break;
      case Kind::kReturn:
        advance();
        parseExpression(0);
        break;
      default:
        // One token of lookahead tells an assignment from an expression.
        if (next_.kind == Kind::kAssign) {
          if (current_.kind != Kind::kIdent) {
            fail(current_, "cannot assign to " + current_.token.Literal);
            return;
          }
          advance();
          advance();
        }
        parseExpression(0);
        break;
    }
    expect(Kind::kSemicolon, ";");
  }

  void parseExpression(int minimum) {
    parsePrefix();
    while (error_.empty() && kPrecedence[indexOf(current_.kind)] > minimum) {
      const int precedence = kPrecedence[indexOf(current_.kind)];
      advance();
      parseExpression(precedence);
    }
  }

  void parsePrefix() {
    switch (current_.kind) {
      case Kind::kInt:
      case Kind::kIdent:
      case Kind::kTrue:
      case Kind::kFalse:
        advance();
        break;
      case Kind::kBang:
      case Kind::kMinus:
        advance();
        parsePrefix();
        break;
      case Kind::kLeftParen:
        advance();
        parseExpression(0);
        expect(Kind::kRightParen, ")");
        break;
      default: {
        std::ostringstream message;
        message << "expected an expression, found " << current_.token;
        fail(current_, message.str());
        break;
      }
    }
  }

  std::string_view text_;
  vor::lexer::Lexer lexer_;
  Lexeme current_;
  Lexeme next_;
  std::string error_;
};

struct Case {
  std::string text;
  std::string error;  // "" when the program parses
};

}  // namespace

int main() {
  const std::vector<Case> cases = {
      {"let x = 5;\nlet y = x * (2 + 3) == 25;\nreturn !y;", ""},
      // The error is about the 5, while the parser holds the = as well.
      {"5 = x;", "1:1: cannot assign to 5"},
      {"let a = 1;\n  let b = (;",
       "2:12: expected an expression, found "
       "{Type:; Literal:;}"},
      {"let a = 1;\nlet = 2;",
       "2:5: expected a name, found {Type:= Literal:=}"},
      {"x = 1;\ny = 2\nz;", "3:1: expected ;, found {Type:IDENT Literal:z}"},
      {"let s = 1 ? 2;", "1:11: expected ;, found {Type:ILLEGAL Literal:?}"},
      {"let c = \xe9;",
       "1:9: expected an expression, found {Type:ILLEGAL Literal:\xc3\xa9}"},
      // A 0 byte inside the text is no end: the parser says where it is.
      {std::string("let a = 1;\0let b = (;", 21),
       "1:11: a 0 byte ends the text early"},
      {"return (1 + 2;", "1:14: expected ), found {Type:; Literal:;}"},
  };
  int failures = 0;
  for (const Case& c : cases) {
    // The parser reads a view into the case's own text.
    const std::string error = Parser(std::string_view(c.text)).ParseProgram();
    if (error != c.error) {
      std::cout << "parser: for \"" << c.text << "\" expected \"" << c.error
                << "\", got \"" << error << "\"\n";
      ++failures;
    }
  }
  // The lexemes of a text, in a range-for, with a switch on their kinds.
  std::size_t operators = 0;
  std::size_t words = 0;
  for (const Lexeme& lexeme : vor::lexer::Lexemes("let f = fn(a) { a + 1 };")) {
    switch (lexeme.kind) {
      case Kind::kIdent:
      case Kind::kLet:
      case Kind::kFunction:
        ++words;
        break;
      case Kind::kAssign:
      case Kind::kPlus:
        ++operators;
        break;
      default:
        break;
    }
  }
  if (words != 5 || operators != 2) {
    std::cout << "parser: the range gave " << words << " words and "
              << operators << " operators\n";
    ++failures;
  }
  if (failures == 0) {
    std::cout << "parser: ok\n";
  }
  return failures == 0 ? 0 : 1;
}
