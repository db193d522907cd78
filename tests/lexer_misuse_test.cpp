// Every REQUIRES of the library's headers that is checked, broken on
// purpose. This file is built three times: with VOR_ASSERTIONS=1, where
// each misuse must stop the process with a message that names the call;
// with VOR_ASSERTIONS=0, where it must give the documented fallback and
// read nothing outside the text (under AddressSanitizer in the sanitizer
// build, which sees a read past a heap text); and with asserts checked
// (no NDEBUG) and VOR_ASSERTIONS left to the headers, which must check. It
// links nothing of vor's but the headers, so that each build sees one
// value of VOR_ASSERTIONS.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <vor/lexer/lexer.hpp>
#include <vor/token/token.hpp>

namespace vor {
namespace {

using lexer::Lexeme;
using token::Kind;
using token::Token;

// EXPECT_REFUSED(CALL, EXPRESSION, FALLBACK): a checked build must end at
// EXPRESSION with a report that names CALL; an unchecked one must give
// FALLBACK.
#if VOR_ASSERTIONS
#define EXPECT_REFUSED(call, expression, fallback) \
  EXPECT_DEATH(static_cast<void>(expression), "vor: " call ": REQUIRES")
#else
#define EXPECT_REFUSED(call, expression, fallback) \
  EXPECT_EQ(expression, fallback)
#endif

// A text on the heap, whose every byte past the end AddressSanitizer sees.
std::string onTheHeap(std::string_view text) {
  std::string heap(text);
  heap.reserve(64);
  return heap;
}

// A lexeme from a longer text, and lexemes whose place or size runs past
// this lexer's text, by a little or by far: TextOf gives only the bytes
// that lie within it.
TEST(Misuse, TextOfALexemeBeyondTheTextReadsOnlyTheText) {
  const lexer::Lexer lexer(onTheHeap("let x"));
  lexer::Lexer longer(onTheHeap("let x = 12345678901234567890;"));
  Lexeme number;
  for (Lexeme l = longer.NextLexeme(); !l.end; l = longer.NextLexeme()) {
    number = l.kind == Kind::kInt ? l : number;
  }
  EXPECT_REFUSED("vor::lexer::Lexer::TextOf", lexer.TextOf(number), "");
  const Lexeme straddling{.kind = Kind::kIdent, .offset = 4, .size = 20};
  EXPECT_REFUSED("vor::lexer::Lexer::TextOf", lexer.TextOf(straddling), "x");
  const Lexeme huge{.kind = Kind::kIdent, .offset = 1, .size = ~0ULL};
  EXPECT_REFUSED("vor::lexer::Lexer::TextOf", lexer.TextOf(huge), "et x");
  const Lexeme far{.kind = Kind::kIdent, .offset = ~0ULL, .size = 1};
  EXPECT_REFUSED("vor::lexer::Lexer::TextOf", lexer.TextOf(far), "");
}

// After TakeInput, or once moved from, a lexer is over the empty text, so
// every lexeme it made before is beyond it.
TEST(Misuse, TextOfALexemeOfATextTakenBackOrMovedAway) {
  lexer::Lexer taken(onTheHeap("let answer = 42;"));
  const Lexeme let = taken.NextLexeme();
  const Lexeme answer = taken.NextLexeme();
  static_cast<void>(taken.TakeInput());
  EXPECT_REFUSED("vor::lexer::Lexer::TextOf", taken.TextOf(answer), "");
  EXPECT_REFUSED("vor::lexer::Lexer::TokenOf", taken.TokenOf(answer),
                 (Token{token::kIdent, ""}));

  lexer::Lexer moved(onTheHeap("let answer = 42;"));
  static_cast<void>(moved.NextLexeme());
  const lexer::Lexer to(std::move(moved));
  EXPECT_EQ(to.TextOf(answer), "answer");
  EXPECT_REFUSED("vor::lexer::Lexer::TextOf", moved.TextOf(let), "");
}

// The default Lexeme covers no byte and is no EOF: no lexer makes it.
TEST(Misuse, TokenOfALexemeNoLexerMakes) {
  const lexer::Lexer lexer(onTheHeap("abc"));
  EXPECT_REFUSED("vor::lexer::Lexer::TokenOf", lexer.TokenOf(Lexeme{}),
                 (Token{token::kIllegal, ""}));
  const Lexeme emptyWord{.kind = Kind::kIdent, .offset = 1, .size = 0};
  EXPECT_REFUSED("vor::lexer::Lexer::TokenOf", lexer.TokenOf(emptyWord),
                 (Token{token::kIdent, ""}));
  const Lexeme pastTheEnd{.kind = Kind::kIllegal, .offset = 3, .size = 1};
  EXPECT_REFUSED("vor::lexer::Lexer::TokenOf", lexer.TokenOf(pastTheEnd),
                 (Token{token::kIllegal, ""}));
}

// A Kind that is none of the enumerators indexes no table: the first value
// past the last kind, one further on, and the largest.
TEST(Misuse, AValueThatIsNoKind) {
  for (const std::size_t value :
       {token::kKindCount, std::size_t{200}, std::size_t{255}}) {
    SCOPED_TRACE(value);
    const auto notAKind = static_cast<Kind>(value);
    EXPECT_REFUSED("vor::token::TypeOf", token::TypeOf(notAKind),
                   token::kIllegal);
    EXPECT_REFUSED("vor::token::SpellingOf", token::SpellingOf(notAKind),
                   std::string_view());
  }
  // The report names the call made, not the one it makes.
  const auto notAKind = static_cast<Kind>(200);
  const lexer::Lexer lexer(onTheHeap("abc"));
  const Lexeme strange{.kind = notAKind, .offset = 0, .size = 1};
  EXPECT_REFUSED("vor::lexer::Lexer::TokenOf", lexer.TokenOf(strange),
                 (Token{token::kIllegal, "a"}));
  const lexer::Lexemes lexemes(onTheHeap("abc"));
  EXPECT_REFUSED("vor::lexer::Lexemes::TokenOf", lexemes.TokenOf(strange),
                 (Token{token::kIllegal, "a"}));
}

// A range's checks name the range's calls.
TEST(Misuse, ALexemeBeyondARangesText) {
  const lexer::Lexemes lexemes(onTheHeap("let x"));
  const Lexeme straddling{.kind = Kind::kIdent, .offset = 4, .size = 20};
  EXPECT_REFUSED("vor::lexer::Lexemes::TextOf", lexemes.TextOf(straddling),
                 "x");
  EXPECT_REFUSED("vor::lexer::Lexemes::TokenOf", lexemes.TokenOf(Lexeme{}),
                 (Token{token::kIllegal, ""}));
}

TEST(Misuse, PlacesPastTheEnd) {
  const std::string text = onTheHeap("ab\ncd");
  EXPECT_REFUSED("vor::lexer::PlaceOf", lexer::PlaceOf(text, 6),
                 (lexer::Place{2, 3}));
  const lexer::LineIndex lines(text);
  EXPECT_REFUSED("vor::lexer::LineIndex::PlaceOf", lines.PlaceOf(6),
                 (lexer::Place{2, 3}));
  EXPECT_REFUSED("vor::lexer::LineIndex::PlaceOf", lines.PlaceOf(~0ULL),
                 (lexer::Place{2, 3}));
  EXPECT_REFUSED("vor::lexer::LineIndex::LineStart", lines.LineStart(0),
                 text.size());
  EXPECT_REFUSED("vor::lexer::LineIndex::LineStart", lines.LineStart(3),
                 text.size());
  EXPECT_REFUSED("vor::lexer::LineIndex::LineEnd", lines.LineEnd(0),
                 text.size());
  EXPECT_REFUSED("vor::lexer::LineIndex::LineEnd", lines.LineEnd(3),
                 text.size());
}

#if defined(VOR_MISUSE_TESTS_CHECK_ASSERTS)
// Built with asserts checked (no NDEBUG, as a Debug build is) and nothing
// said of VOR_ASSERTIONS, the headers check their REQUIRES too.
TEST(Misuse, ABuildThatChecksAssertsChecksEveryRequires) {
  EXPECT_EQ(VOR_ASSERTIONS, 1);
}
#endif

TEST(Misuse, ANullText) {
  const char* const none = nullptr;
  EXPECT_REFUSED("vor::lexer::Lexer\\(const char\\*\\)",
                 lexer::Lexer(none).input(), "");
}

// What a lexer makes passes every check: no requirement is broken by a
// lexeme that this lexer made from its current text, of any kind.
TEST(Misuse, NoCheckStopsWhatTheLexerMakes) {
  const std::string text =
      std::string("let x = fn(a) { a != !b == -1 * 2 / 3 < 4 > 5, c; } ?\0\xff",
                  55) +
      std::string(40, 'w');
  lexer::Lexer lexer(text);
  const lexer::LineIndex lines(text);
  std::size_t count = 0;
  for (Lexeme l = lexer.NextLexeme();; l = lexer.NextLexeme()) {
    EXPECT_EQ(lexer.TextOf(l), std::string_view(text).substr(l.offset, l.size));
    EXPECT_EQ(lexer.TokenOf(l).Type, token::TypeOf(l.kind));
    EXPECT_EQ(lines.PlaceOf(l.offset), lexer::PlaceOf(text, l.offset));
    ++count;
    if (l.end) {
      break;
    }
  }
  EXPECT_EQ(count, 32U);
}

}  // namespace
}  // namespace vor
