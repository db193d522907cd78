// A parser of the whole language for the parse benchmark, as a parser
// author writes one on vor's lexer: recursive descent with precedence
// climbing over the current lexeme and the next one, the end told by the
// lexeme, each name's and number's text read as a parser that builds a
// tree reads it. It checks the program and returns a sum of what it read,
// or the first error at its line and column.
//
// It builds against vor 2.1 (a Lexeme holds its Token) and vor 3 (a Lexeme
// is a place, and the lexer gives its text), so that one parse can be
// timed on both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <vor/lexer/lexer.hpp>

namespace bench {

using vor::lexer::Lexeme;
using vor::token::Kind;

struct ParseResult {
  std::uint64_t checksum = 0;
  std::string error;  // empty when the program parses
};

class Parser {
 public:
  explicit Parser(std::string text)
      : lexer_(vor::lexer::New(std::move(text))),
        current_(lexer_.NextLexeme()),
        next_(lexer_.NextLexeme()) {}

  ParseResult ParseProgram() {
    while (ok() && current_.kind != Kind::kEndOfFile) {
      statement();
    }
    if (ok() && !isEnd(current_)) {
      fail(current_, "a 0 byte ends the text early");
    }
    return {.checksum = checksum_, .error = error_};
  }

 private:
  [[nodiscard]] bool ok() const { return error_.empty(); }

#if VOR_BENCH_VERSION >= 30000
  [[nodiscard]] bool isEnd(const Lexeme& lexeme) const { return lexeme.end; }
  [[nodiscard]] std::string_view textOf(const Lexeme& lexeme) const {
    return lexer_.TextOf(lexeme);
  }
#else
  [[nodiscard]] bool isEnd(const Lexeme& lexeme) const {
    return lexeme.offset == lexer_.input().size();
  }
  [[nodiscard]] static std::string_view textOf(const Lexeme& lexeme) {
    return lexeme.token.Literal;
  }
#endif

  void advance() {
    current_ = std::move(next_);
    next_ = lexer_.NextLexeme();
  }

  // What a tree's leaf keeps of a name or a number: here, its length and
  // its first byte.
  void take() {
    const std::string_view text = textOf(current_);
    checksum_ += text.size() + static_cast<unsigned char>(text[0]);
    advance();
  }

  void fail(const Lexeme& at, std::string_view what) {
    if (!ok()) {
      return;
    }
    std::size_t line = 1;
    std::size_t column = 1;
    const std::string& text = lexer_.input();
    for (std::size_t i = 0; i < at.offset; ++i) {
      column = text[i] == '\n' ? 1 : column + 1;
      line += text[i] == '\n' ? 1 : 0;
    }
    error_ = std::to_string(line) + ":" + std::to_string(column) + ": " +
             std::string(what);
  }

  void expect(Kind kind, std::string_view what) {
    if (current_.kind != kind) {
      fail(current_, "expected " + std::string(what));
      return;
    }
    advance();
  }

  void statement() {
    switch (current_.kind) {
      case Kind::kLet:
        advance();
        if (current_.kind != Kind::kIdent) {
          fail(current_, "expected a name");
          return;
        }
        take();
        expect(Kind::kAssign, "=");
        expression(0);
        expect(Kind::kSemicolon, ";");
        return;
      case Kind::kReturn:
        advance();
        expression(0);
        expect(Kind::kSemicolon, ";");
        return;
      case Kind::kIf:
        advance();
        expect(Kind::kLeftParen, "(");
        expression(0);
        expect(Kind::kRightParen, ")");
        block();
        if (ok() && current_.kind == Kind::kElse) {
          advance();
          block();
        }
        return;
      default:
        expression(0);
        expect(Kind::kSemicolon, ";");
        return;
    }
  }

  void block() {
    expect(Kind::kLeftBrace, "{");
    while (ok() && current_.kind != Kind::kRightBrace &&
           current_.kind != Kind::kEndOfFile) {
      statement();
    }
    expect(Kind::kRightBrace, "}");
  }

  static int precedenceOf(Kind kind) {
    switch (kind) {
      case Kind::kEqual:
      case Kind::kNotEqual:
        return 1;
      case Kind::kLess:
      case Kind::kGreater:
        return 2;
      case Kind::kPlus:
      case Kind::kMinus:
        return 3;
      case Kind::kAsterisk:
      case Kind::kSlash:
        return 4;
      case Kind::kLeftParen:
        return 5;  // a call
      default:
        return 0;
    }
  }

  void expression(int minimum) {
    prefix();
    while (ok() && precedenceOf(current_.kind) > minimum) {
      const Kind kind = current_.kind;
      advance();
      if (kind == Kind::kLeftParen) {
        list(Kind::kRightParen);
      } else {
        expression(precedenceOf(kind));
      }
    }
  }

  // Expressions separated by commas, up to `close`, which is consumed.
  void list(Kind close) {
    if (current_.kind != close) {
      expression(0);
      while (ok() && current_.kind == Kind::kComma) {
        advance();
        expression(0);
      }
    }
    expect(close, "a closing bracket");
  }

  void prefix() {
    switch (current_.kind) {
      case Kind::kInt:
      case Kind::kIdent:
        take();
        return;
      case Kind::kTrue:
      case Kind::kFalse:
        advance();
        return;
      case Kind::kBang:
      case Kind::kMinus:
        advance();
        prefix();
        return;
      case Kind::kLeftParen:
        advance();
        expression(0);
        expect(Kind::kRightParen, ")");
        return;
      case Kind::kFunction:
        advance();
        expect(Kind::kLeftParen, "(");
        list(Kind::kRightParen);
        block();
        return;
      default:
        fail(current_, "expected an expression");
        return;
    }
  }

  vor::lexer::Lexer lexer_;
  Lexeme current_;
  Lexeme next_;
  std::uint64_t checksum_ = 0;
  std::string error_;
};

// Parses `text` whole, from a function of its own.
[[gnu::noinline]] inline ParseResult Parse(std::string text) {
  return Parser(std::move(text)).ParseProgram();
}

}  // namespace bench
