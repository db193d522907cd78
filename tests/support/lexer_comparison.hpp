// The lexer and the reference lexer run side by side over one text, call by
// call, over the whole text, past inner 0 bytes, and for a few calls after
// the end. One lexer is read through NextToken: each token, its offset and
// the record (pos, nextPos, ch) after each call must be the reference's. A
// second lexer over the same text is read through NextLexeme: each lexeme's
// kind must name the reference token's type, its offset and size must be
// where the reference's token starts and how many bytes the reference
// consumed for it, `end` must be set for the reference's EOF at the text's
// length alone, TextOf must give those bytes and TokenOf the reference's
// token, and its record must be the reference's too. A third lexer reads
// the same bytes in place, where a letter, a digit and an = follow them
// (so a read past the last byte would change a lexeme), and must give the
// same lexemes and records, with views into those bytes; a fourth, in
// place too, is read through NextToken, and a fifth, over its own copy,
// through NextToken and NextLexeme in turn: each must give the reference's
// tokens and records. The plain scanner that reads short texts a byte at
// a time, walked over the whole text, must give NextLexeme's lexemes. A
// LineIndex made once over the text must give each lexeme's offset its place,
// which the comparison walks forward from the previous lexeme's place, one byte
// at a time (so that a long text costs linear time); PlaceOf, which reads the
// text from its start, must give it too at a few offsets of each text.
//
// Inline, so that the lexer is compiled into the caller: a fuzz target's
// coverage instrumentation then sees it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <vor/lexer/lexer.hpp>

#include "support/reference.hpp"

namespace vor::testing_support {

inline std::string lexerStateOf(std::int64_t offset, std::int64_t pos,
                                std::int64_t nextPos, unsigned char ch) {
  return "offset " + std::to_string(offset) + ", pos " + std::to_string(pos) +
         ", nextPos " + std::to_string(nextPos) + ", ch " + std::to_string(ch);
}

inline std::string describeLexeme(const lexer::Lexeme& lexeme) {
  return "kind " + std::to_string(static_cast<int>(lexeme.kind)) + " end " +
         std::to_string(lexeme.end) + " at " + std::to_string(lexeme.offset) +
         " size " + std::to_string(lexeme.size);
}

// A place in a text, moved forward a byte at a time: the plain statement
// of how lines and columns are counted.
class PlaceWalk {
 public:
  explicit PlaceWalk(std::string_view text) : text_(text) {}

  // The place of the byte at `offset`, which is not before the one asked
  // for last; past the text's end, the place after its last byte.
  lexer::Place To(std::size_t offset) {
    for (; at_ < offset && at_ < text_.size(); ++at_) {
      if (text_[at_] == '\n') {
        place_ = {.line = place_.line + 1, .column = 1};
      } else {
        ++place_.column;
      }
    }
    return place_;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  lexer::Place place_;
};

// True when PlaceOf gives the places that the walk finds at a few offsets
// of `text`: its first and last bytes, its end, its middle, and a byte
// after each of its first lines' ends.
inline bool placesAgree(std::string_view text) {
  std::vector<std::size_t> offsets = {
      0, text.size() / 2, text.empty() ? 0 : text.size() - 1, text.size()};
  for (std::size_t lf = text.find('\n');
       lf != std::string_view::npos && offsets.size() < 8;
       lf = text.find('\n', lf + 1)) {
    offsets.push_back(lf + 1);
  }
  std::sort(offsets.begin(), offsets.end());
  PlaceWalk walk(text);
  for (const std::size_t offset : offsets) {
    if (lexer::PlaceOf(text, offset) != walk.To(offset)) {
      return false;
    }
  }
  return true;
}

inline bool sameRecord(const lexer::Lexer& real,
                       const reference::Lexer& model) {
  return static_cast<std::int64_t>(real.TokenOffset()) == model.tokenOffset &&
         real.pos() == model.pos && real.nextPos() == model.nextPos &&
         real.ch() == model.ch;
}

// Returns how the lexer first departs from the reference over `text`, or
// nothing if it never does. The lexer in place reads `inPlace`, which
// holds the same bytes as `text`.
inline std::optional<std::string> FirstLexerDifference(
    const std::string& text, std::string_view inPlace) {
  lexer::Lexer real = lexer::New(text);
  lexer::Lexer byLexeme(text);
  lexer::Lexer readInPlace(std::in_place, inPlace);
  lexer::Lexer tokensInPlace(std::in_place, inPlace);
  lexer::Lexer mixed(text);
  const lexer::LineIndex lines(text);
  PlaceWalk walk(text);
  std::size_t plainAt = 0;
  if (!placesAgree(text)) [[unlikely]] {
    return "PlaceOf over " + std::to_string(text.size()) + " bytes \"" +
           reference::Escaped(text.substr(0, 200)) +
           "\" differs from the places walked to";
  }
  reference::Lexer model = reference::New(text);
  const auto where = [&](std::size_t call) {
    return "call " + std::to_string(call) + " over " +
           std::to_string(text.size()) + " bytes \"" +
           reference::Escaped(text.substr(0, 200)) + "\"";
  };
  // Every call before the end consumes at least one byte; after the end, a
  // few more calls must change nothing.
  std::size_t callsAfterTheEnd = 0;
  for (std::size_t call = 1; callsAfterTheEnd < 3; ++call) {
    if (call > text.size() + 4) {
      return where(call) + ": the lexer never reaches the end";
    }
    const token::Token expected = reference::NextToken(model);
    const auto offset = static_cast<std::size_t>(model.tokenOffset);
    const std::size_t size = static_cast<std::size_t>(model.unread) - offset;
    const bool end = expected.Type == "EOF" && offset == text.size();

    const token::Token actual = real.NextToken();
    if (actual != expected || !sameRecord(real, model)) [[unlikely]] {
      return where(call) + "\n  expected " + reference::Describe(expected) +
             ", " +
             lexerStateOf(model.tokenOffset, model.pos, model.nextPos,
                          model.ch) +
             "\n  actual   " + reference::Describe(actual) + ", " +
             lexerStateOf(static_cast<std::int64_t>(real.TokenOffset()),
                          real.pos(), real.nextPos(), real.ch());
    }

    const lexer::Lexeme lexeme = byLexeme.NextLexeme();
    const bool lexemeAgrees =
        token::KindOf(expected.Type) == lexeme.kind &&
        lexeme.offset == offset && lexeme.size == size && lexeme.end == end &&
        byLexeme.TextOf(lexeme) == text.substr(offset, size) &&
        byLexeme.TokenOf(lexeme) == expected && sameRecord(byLexeme, model) &&
        lines.PlaceOf(lexeme.offset) == walk.To(lexeme.offset);
    if (!lexemeAgrees) [[unlikely]] {
      return where(call) + "\n  expected " + reference::Describe(expected) +
             " at " + std::to_string(offset) + " size " + std::to_string(size) +
             " end " + std::to_string(end) + "\n  NextLexeme gave " +
             describeLexeme(lexeme) +
             (lexeme.offset < text.size()
                  ? ", TextOf \"" +
                        reference::Escaped(byLexeme.TextOf(lexeme)) +
                        "\", TokenOf " +
                        reference::Describe(byLexeme.TokenOf(lexeme))
                  : std::string()) +
             ", place " + std::to_string(lines.PlaceOf(lexeme.offset).line) +
             ":" + std::to_string(lines.PlaceOf(lexeme.offset).column) + ", " +
             lexerStateOf(static_cast<std::int64_t>(byLexeme.TokenOffset()),
                          byLexeme.pos(), byLexeme.nextPos(), byLexeme.ch());
    }
    const lexer::Lexeme plain = lexer::detail::lexemeAt(text, plainAt);
    plainAt = plain.offset + plain.size;
    if (plain != lexeme) [[unlikely]] {
      return where(call) + "\n  NextLexeme gave " + describeLexeme(lexeme) +
             "\n  the plain scanner " + describeLexeme(plain);
    }
    const lexer::Lexeme inPlaceLexeme = readInPlace.NextLexeme();
    const std::string_view inPlaceText = readInPlace.TextOf(inPlaceLexeme);
    if (inPlaceLexeme != lexeme || !sameRecord(readInPlace, model) ||
        inPlaceText.data() != inPlace.data() + offset ||
        inPlaceText.size() != size ||
        readInPlace.TokenOf(inPlaceLexeme) != expected) [[unlikely]] {
      return where(call) + "\n  NextLexeme gave " + describeLexeme(lexeme) +
             "\n  in place     " + describeLexeme(inPlaceLexeme) + ", " +
             lexerStateOf(static_cast<std::int64_t>(readInPlace.TokenOffset()),
                          readInPlace.pos(), readInPlace.nextPos(),
                          readInPlace.ch());
    }
    const token::Token inPlaceToken = tokensInPlace.NextToken();
    const token::Token mixedToken =
        call % 2 == 0 ? mixed.NextToken() : mixed.TokenOf(mixed.NextLexeme());
    if (inPlaceToken != expected || !sameRecord(tokensInPlace, model) ||
        mixedToken != expected || !sameRecord(mixed, model)) [[unlikely]] {
      return where(call) + "\n  expected " + reference::Describe(expected) +
             "\n  NextToken in place " + reference::Describe(inPlaceToken) +
             ", by turns " + reference::Describe(mixedToken) + ", " +
             lexerStateOf(static_cast<std::int64_t>(mixed.TokenOffset()),
                          mixed.pos(), mixed.nextPos(), mixed.ch());
    }
    if (reference::AtTheEnd(model)) {
      ++callsAfterTheEnd;
    }
  }
  return std::nullopt;
}

// The same, with the lexer in place reading a copy of `text` that other
// bytes follow.
inline std::optional<std::string> FirstLexerDifference(
    const std::string& text) {
  const std::string followed = text + "a0=";
  return FirstLexerDifference(
      text, std::string_view(followed).substr(0, text.size()));
}

}  // namespace vor::testing_support
