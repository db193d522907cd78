/*
 * Turns text into tokens, and a session's input into the exact bytes and write boundaries of its
 * output. ExpectedSession ties the models together: TakeLine cuts a line, New starts a lexer on
 * it, and NextToken is called until it gives EOF. Inside the lexer, ch holds the byte to be looked
 * at next, and every move forward goes through nextChar, which keeps pos, nextPos and unread in
 * step. Escaped and Describe only make text for reports.
 */
#include "support/reference.hpp"

#include <cstdio>
#include <utility>

namespace vor::reference {
namespace {

bool endOfFile(const std::string& text, std::int64_t position) {
  return position + 1 >= static_cast<std::int64_t>(text.size());
}

void nextChar(Lexer& lexer) {
  // At the end pos and nextPos stay put and only unread reaches the length: over "ab", the second
  // call leaves pos 1, nextPos 2 and unread 2.
  if (endOfFile(lexer.input, lexer.pos)) {
    lexer.ch = 0;
    lexer.unread = static_cast<std::int64_t>(lexer.input.size());
    return;
  }
  lexer.ch = static_cast<unsigned char>(
      lexer.input[static_cast<std::size_t>(lexer.nextPos)]);
  lexer.pos = lexer.nextPos;
  lexer.nextPos += 1;
  lexer.unread = lexer.pos;
}

unsigned char peekChar(const Lexer& lexer) {
  if (lexer.nextPos < static_cast<std::int64_t>(lexer.input.size())) {
    return static_cast<unsigned char>(
        lexer.input[static_cast<std::size_t>(lexer.nextPos)]);
  }
  return 0;
}

bool isLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

void skipWhitespace(Lexer& lexer) {
  while (lexer.ch == ' ' || lexer.ch == '\t' || lexer.ch == '\n' ||
         lexer.ch == '\r') {
    nextChar(lexer);
  }
}

// The byte taken as a code point, in UTF-8.
std::string characterOf(unsigned char byte) {
  if (byte < 0x80) {
    return std::string(1, static_cast<char>(byte));
  }
  std::string utf8;
  // 0xE9 becomes 0xC3 0xA9; two bytes are enough for any value up to 0xFF.
  utf8 += static_cast<char>(0xC0 | (byte >> 6));
  utf8 += static_cast<char>(0x80 | (byte & 0x3F));
  return utf8;
}

token::Token createToken(token::TokenType type, unsigned char byte) {
  return {type, characterOf(byte)};
}

token::Token readIdentifier(Lexer& lexer) {
  std::string literal;
  // A digit ends the word, so a1 is IDENT a, then INT 1. The 0 in ch at the end of the text stops
  // the loop too.
  while (isLetter(lexer.ch)) {
    literal += static_cast<char>(lexer.ch);
    nextChar(lexer);
  }
  const auto keyword = token::Keywords.find(literal);
  if (keyword != token::Keywords.end()) {
    return {keyword->second, literal};
  }
  return {"IDENT", literal};
}

token::Token readInt(Lexer& lexer) {
  std::string literal;
  while (isDigit(lexer.ch)) {
    literal += static_cast<char>(lexer.ch);
    nextChar(lexer);
  }
  return {"INT", literal};
}

}  // namespace

Lexer New(std::string text) {
  Lexer lexer;
  lexer.input = std::move(text);
  lexer.ch =
      lexer.input.empty() ? 0 : static_cast<unsigned char>(lexer.input[0]);
  return lexer;
}

token::Token NextToken(Lexer& lexer) {
  skipWhitespace(lexer);
  // Taken after the whitespace, and from unread because pos stays on the last byte at the end.
  lexer.tokenOffset = lexer.unread;
  token::Token tok;
  switch (lexer.ch) {
    case '=':
      if (peekChar(lexer) == '=') {
        // Steps onto the second =, which the nextChar after the switch then consumes.
        nextChar(lexer);
        tok = {"==", "=="};
      } else {
        tok = createToken("=", lexer.ch);
      }
      break;
    case '!':
      if (peekChar(lexer) == '=') {
        nextChar(lexer);
        tok = {"!=", "!="};
      } else {
        tok = createToken("!", lexer.ch);
      }
      break;
    case '+':
      tok = createToken("+", lexer.ch);
      break;
    case '-':
      tok = createToken("-", lexer.ch);
      break;
    case '*':
      tok = createToken("*", lexer.ch);
      break;
    case '/':
      tok = createToken("/", lexer.ch);
      break;
    case '<':
      tok = createToken("<", lexer.ch);
      break;
    case '>':
      tok = createToken(">", lexer.ch);
      break;
    case ',':
      tok = createToken(",", lexer.ch);
      break;
    case ';':
      tok = createToken(";", lexer.ch);
      break;
    case '(':
      tok = createToken("(", lexer.ch);
      break;
    case ')':
      tok = createToken(")", lexer.ch);
      break;
    case '{':
      tok = createToken("{", lexer.ch);
      break;
    case '}':
      tok = createToken("}", lexer.ch);
      break;
    case 0:
      // A 0 byte inside the text gives EOF too, and the nextChar below moves past it, so later
      // calls can yield more tokens.
      tok = {"EOF", ""};
      break;
    default:
      if (isLetter(lexer.ch)) {
        // Returns at once because ch already holds the byte after the word; another nextChar would
        // lose it, such as the semicolon in "a;".
        return readIdentifier(lexer);
      }
      if (isDigit(lexer.ch)) {
        return readInt(lexer);
      }
      tok = createToken("ILLEGAL", lexer.ch);
      break;
  }
  nextChar(lexer);
  return tok;
}

bool AtTheEnd(const Lexer& lexer) {
  // Both tests are needed: ch is also 0 at an inner 0 byte, and endOfFile already holds while ch
  // has the last byte.
  return lexer.ch == 0 && endOfFile(lexer.input, lexer.pos);
}

NextLine TakeLine(LineSplitter& splitter) {
  const std::string_view bytes = splitter.bytes;
  const std::size_t start = splitter.next;
  // A final LF starts no further line: "a" and an LF give one line, then kEnd.
  if (start >= bytes.size()) {
    return {.kind = NextLine::Kind::kEnd, .text = {}, .start = start};
  }
  const std::size_t lf = bytes.find('\n', start);
  const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
  // Measured before the CR is dropped, so 65535 bytes and a CR are too long.
  if (end - start > kMaxLineBytes) {
    splitter.next = bytes.size();  // nothing after it is read
    return {.kind = NextLine::Kind::kTooLong, .text = {}, .start = start};
  }
  std::string text(bytes.substr(start, end - start));
  if (!text.empty() && text.back() == '\r') {
    text.pop_back();
  }
  splitter.next = lf == std::string_view::npos ? bytes.size() : lf + 1;
  return {
      .kind = NextLine::Kind::kLine, .text = std::move(text), .start = start};
}

std::string ExpectedGreeting(std::string_view loginName) {
  std::string greeting = "Hello ";
  greeting += loginName;
  greeting +=
      "! This is the best programming language (it's the vor so of course "
      "it's the best)\n";
  return greeting;
}

std::string ExpectedOpening(std::string_view loginName) {
  return ExpectedGreeting(loginName) + "WRITE\nCOMMANDS\nNOW\n";
}

Session ExpectedSession(std::string_view loginName, std::string_view input) {
  Session session;
  std::string& out = session.out;
  // Each write call's bytes are appended piece by piece, then its end noted.
  const auto endWrite = [&session] {
    // These are running totals, not sizes: after a greeting of G bytes come G, G + 19 for the
    // banner and G + 22 for the first prompt.
    session.writeEnds.push_back(session.out.size());
  };
  out += ExpectedGreeting(loginName);
  endWrite();
  out += "WRITE\nCOMMANDS\nNOW\n";
  endWrite();
  LineSplitter splitter{.bytes = input};
  for (;;) {
    // Written before the input is looked at, so the output ends with a prompt both at the end of
    // input and at an over-long line.
    out += "=> ";
    endWrite();
    const NextLine line = TakeLine(splitter);
    if (line.kind != NextLine::Kind::kLine) {
      session.lineTooLong = line.kind == NextLine::Kind::kTooLong;
      return session;
    }
    Lexer lexer = New(line.text);
    // Stops at the first EOF, so whatever follows a 0 byte in a line prints nothing.
    for (token::Token tok = NextToken(lexer); tok.Type != "EOF";
         tok = NextToken(lexer)) {
      out += "{Type:";
      out += tok.Type;
      out += " Literal:";
      out += tok.Literal;
      out += "}\n";
      endWrite();
    }
  }
}

std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped as well, so that a backslash in the text can't be mistaken for the
    // start of an escape.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      escaped += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      escaped += hex;
    }
  }
  return escaped;
}

std::string Describe(const token::Token& tok) {
  // Appended piece by piece: g++ 12 warns, wrongly, of an overlapping copy
  // in "(" + std::string.
  std::string described = "(";
  described += Escaped(tok.Type);
  described += ", \"";
  described += Escaped(tok.Literal);
  described += "\")";
  return described;
}

}  // namespace vor::reference
