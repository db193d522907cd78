#include "repl/repl.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include <vor/lexer/lexer.hpp>

#include "repl/line_reader.hpp"
#include "sys/io.hpp"

namespace vor::repl {
namespace {

char* put(char* at, std::string_view bytes) {
  std::memcpy(at, bytes.data(), bytes.size());
  return at + bytes.size();
}

// A type string or a literal of up to kPieceBytes is copied as that many
// bytes, one move, where a copy of a length known only at run time is a
// call (docs/performance.md). What is copied past its end is written over
// by the rest of the line or lies past the line's end, in the room that
// the line's buffer has.
constexpr std::size_t kPieceBytes = 16;
static_assert(longestTokenType() <= kPieceBytes);
static_assert(kLongestTokenLineBytes >=
              token::detail::kTokenOpen.size() + kPieceBytes +
                  token::detail::kTokenMiddle.size() + kPieceBytes);

using Piece = std::array<char, kPieceBytes>;

// Each kind's type string, with 0 bytes after it.
constexpr std::array<Piece, token::kKindCount> makePaddedTypes() {
  std::array<Piece, token::kKindCount> padded{};
  for (std::size_t i = 0; i < token::kKindCount; ++i) {
    const token::TokenType type = token::kTypes[i];
    std::copy(type.begin(), type.end(), padded[i].begin());
  }
  return padded;
}

constexpr std::array<Piece, token::kKindCount> kPaddedTypes = makePaddedTypes();

char* putType(char* at, token::Kind kind) {
  const auto index = static_cast<std::size_t>(kind);
  if (index >= kPaddedTypes.size()) [[unlikely]] {
    return put(at, token::TypeOf(kind));
  }
  std::memcpy(at, kPaddedTypes[index].data(), kPieceBytes);
  return at + token::kTypes[index].size();
}

// `bytes`, which lie in `text`.
char* putBytes(char* at, std::string_view bytes, std::string_view text) {
  const auto readable =
      static_cast<std::size_t>(text.data() + text.size() - bytes.data());
  if (bytes.size() > kPieceBytes || readable < kPieceBytes) {
    return put(at, bytes);
  }
  std::memcpy(at, bytes.data(), kPieceBytes);
  return at + bytes.size();
}

// A token's literal is its bytes of the line, but for an ILLEGAL byte,
// whose literal is that byte as a character, and EOF, which has none.
char* putLiteral(char* at, const lexer::Lexer& lexer,
                 const lexer::Lexeme& lexeme) {
  if (lexeme.kind == token::Kind::kEndOfFile) {
    return at;
  }
  const std::string_view text = lexer.TextOf(lexeme);
  if (lexeme.kind == token::Kind::kIllegal) {
    return at +
           token::detail::putCharacter(static_cast<unsigned char>(text[0]), at);
  }
  return putBytes(at, text, lexer.Text());
}

}  // namespace

std::size_t FormatTokenLine(const lexer::Lexer& lexer,
                            const lexer::Lexeme& lexeme, char* line) {
  char* at = put(line, token::detail::kTokenOpen);
  at = putType(at, lexeme.kind);
  at = put(at, token::detail::kTokenMiddle);
  at = putLiteral(at, lexer, lexeme);
  at = put(at, token::detail::kTokenClose);
  *at++ = '\n';
  return static_cast<std::size_t>(at - line);
}

Stop Start(int input, const sys::SystemCalls& calls) {
  LineReader reader = NewLineReader(input, calls);
  // Room for the longest token line that a line the reader hands out can
  // make, so that every token line of the run is formatted here.
  std::vector<char> tokenLine(kLongestTokenLineBytes);
  for (;;) {
    if (const int error = sys::WriteAll(calls, sys::kStandardOutput, kPrompt)) {
      return {.reason = StopReason::kWriteFailed, .error = error};
    }
    const Line line = ReadLine(reader);
    if (line.stop.has_value()) {
      return *line.stop;
    }
    // The line is lexed where the reader holds it, which stays put until
    // the next ReadLine, after the last of its tokens is written.
    lexer::Lexer lexer(std::in_place, line.text);
    // Each lexeme is made where it is kept, not assigned over the one
    // before, which costs a copy per token (docs/performance.md).
    for (;;) {
      const lexer::Lexeme lexeme = lexer.NextLexeme();
      if (lexeme.kind == token::Kind::kEndOfFile) {
        break;
      }
      const std::size_t length =
          FormatTokenLine(lexer, lexeme, tokenLine.data());
      if (const int error = sys::WriteAll(calls, sys::kStandardOutput,
                                          {tokenLine.data(), length}))
          [[unlikely]] {
        return {.reason = StopReason::kWriteFailed, .error = error};
      }
    }
  }
}

}  // namespace vor::repl
