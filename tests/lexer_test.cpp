#include "vor/lexer/lexer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/support/reference.hpp"
#include "vor/token/ostream.hpp"
#include "vor/token/token.hpp"

namespace vor {
namespace lexer {

void PrintTo(const Lexeme& lexeme, std::ostream* os) {
  *os << reference::Describe(lexeme.token) << " kind "
      << static_cast<int>(lexeme.kind) << " at " << lexeme.offset;
}

}  // namespace lexer

namespace {

using token::Token;

// Every token up to, not including, the first EOF.
std::vector<Token> tokensOf(std::string text) {
  lexer::Lexer lexer = lexer::New(std::move(text));
  std::vector<Token> tokens;
  for (Token tok = lexer.NextToken(); tok.Type != token::kEndOfFile;
       tok = lexer.NextToken()) {
    tokens.push_back(tok);
  }
  return tokens;
}

struct LexCase {
  std::string text;
  std::vector<Token> tokens;
};

void PrintTo(const LexCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class LexerTable : public testing::TestWithParam<LexCase> {};

TEST_P(LexerTable, YieldsTheWholeTokenSequence) {
  EXPECT_EQ(tokensOf(GetParam().text), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LexerTable,
    testing::Values(
        LexCase{"let five = 5;",
                {{"LET", "let"},
                 {"IDENT", "five"},
                 {"=", "="},
                 {"INT", "5"},
                 {";", ";"}}},
        // Digits end a word and letters end a number.
        LexCase{"x1", {{"IDENT", "x"}, {"INT", "1"}}},
        LexCase{"12ab", {{"INT", "12"}, {"IDENT", "ab"}}},
        LexCase{"007", {{"INT", "007"}}},
        LexCase{"0123456789 9", {{"INT", "0123456789"}, {"INT", "9"}}},
        LexCase{"_a_b", {{"IDENT", "_a_b"}}},
        // Every prefix and extension of the two-byte operators.
        LexCase{"a==b", {{"IDENT", "a"}, {"==", "=="}, {"IDENT", "b"}}},
        LexCase{"a = = b",
                {{"IDENT", "a"}, {"=", "="}, {"=", "="}, {"IDENT", "b"}}},
        LexCase{"===", {{"==", "=="}, {"=", "="}}},
        LexCase{"!!=", {{"!", "!"}, {"!=", "!="}}}, LexCase{"!", {{"!", "!"}}},
        LexCase{"!==", {{"!=", "!="}, {"=", "="}}},
        LexCase{"<=", {{"<", "<"}, {"=", "="}}},
        LexCase{">=", {{">", ">"}, {"=", "="}}},
        // A final byte that could begin a two-byte operator.
        LexCase{"a =", {{"IDENT", "a"}, {"=", "="}}},
        LexCase{"5", {{"INT", "5"}}},
        LexCase{"+-*/<>,;(){}",
                {{"+", "+"},
                 {"-", "-"},
                 {"*", "*"},
                 {"/", "/"},
                 {"<", "<"},
                 {">", ">"},
                 {",", ","},
                 {";", ";"},
                 {"(", "("},
                 {")", ")"},
                 {"{", "{"},
                 {"}", "}"}}},
        LexCase{"a?b", {{"IDENT", "a"}, {"ILLEGAL", "?"}, {"IDENT", "b"}}},
        LexCase{"[1]", {{"ILLEGAL", "["}, {"INT", "1"}, {"ILLEGAL", "]"}}},
        LexCase{"\"hi\"",
                {{"ILLEGAL", "\""}, {"IDENT", "hi"}, {"ILLEGAL", "\""}}},
        // Only blank, tab, LF and CR are white space.
        LexCase{"", {}}, LexCase{" \t\r\n \r\n", {}},
        LexCase{"\va\f",
                {{"ILLEGAL", "\v"}, {"IDENT", "a"}, {"ILLEGAL", "\f"}}},
        LexCase{"\x01\x7f", {{"ILLEGAL", "\x01"}, {"ILLEGAL", "\x7f"}}},
        // Keywords: exact, case-sensitive, whole words only.
        LexCase{"fn function", {{"FUNCTION", "fn"}, {"IDENT", "function"}}},
        LexCase{"fn let if else return true false",
                {{"FUNCTION", "fn"},
                 {"LET", "let"},
                 {"IF", "if"},
                 {"ELSE", "else"},
                 {"RETURN", "return"},
                 {"TRUE", "true"},
                 {"FALSE", "false"}}},
        LexCase{"Let LET True FN",
                {{"IDENT", "Let"},
                 {"IDENT", "LET"},
                 {"IDENT", "True"},
                 {"IDENT", "FN"}}},
        LexCase{"letter iffy return_x f i le els fals",
                {{"IDENT", "letter"},
                 {"IDENT", "iffy"},
                 {"IDENT", "return_x"},
                 {"IDENT", "f"},
                 {"IDENT", "i"},
                 {"IDENT", "le"},
                 {"IDENT", "els"},
                 {"IDENT", "fals"}}},
        LexCase{"if2", {{"IF", "if"}, {"INT", "2"}}},
        // Bytes from 128 up are single ILLEGAL tokens written as UTF-8: the
        // two bytes of an accented e come out as U+00C3 and U+00A9.
        LexCase{"\xc3\xa9", {{"ILLEGAL", "\xc3\x83"}, {"ILLEGAL", "\xc2\xa9"}}},
        LexCase{"\x80\xff", {{"ILLEGAL", "\xc2\x80"}, {"ILLEGAL", "\xc3\xbf"}}},
        // A 0 byte is the end marker.
        LexCase{std::string("a\0b", 3), {{"IDENT", "a"}}}));

TEST(Lexer, EveryByteFrom128UpIsOneTwoByteIllegalToken) {
  for (int byte = 128; byte < 256; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    const std::string expected = {static_cast<char>(0xC0 | (byte >> 6)),
                                  static_cast<char>(0x80 | (byte & 0x3F))};
    EXPECT_EQ(tokensOf(text), (std::vector<Token>{{"ILLEGAL", expected}}))
        << "byte " << byte;
  }
}

// A lexer at its end must stay there, however often it is asked.
TEST(Lexer, KeepsYieldingEofAfterTheEnd) {
  for (const std::string text : {"", "x", "a =", "12", "?"}) {
    lexer::Lexer lexer = lexer::New(text);
    while (lexer.NextToken().Type != token::kEndOfFile) {
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(lexer.NextToken(), (Token{"EOF", ""})) << '"' << text << '"';
    }
    const auto length = static_cast<std::int64_t>(text.size());
    EXPECT_EQ(lexer.ch(), 0);
    EXPECT_EQ(lexer.nextPos(), text.empty() ? 1 : length);
    EXPECT_EQ(lexer.pos(), text.empty() ? 0 : length - 1);
  }
}

TEST(Lexer, NewStartsOnTheFirstByte) {
  const lexer::Lexer lexer = lexer::New("let");
  EXPECT_EQ(lexer.input(), "let");
  EXPECT_EQ(lexer.pos(), 0);
  EXPECT_EQ(lexer.nextPos(), 1);
  EXPECT_EQ(lexer.ch(), 'l');

  const lexer::Lexer empty = lexer::New("");
  EXPECT_EQ(empty.pos(), 0);
  EXPECT_EQ(empty.nextPos(), 1);
  EXPECT_EQ(empty.ch(), 0);
}

// No way of making a lexer skips its first byte: brace initialisation
// reaches the constructor, which does what New does.
TEST(Lexer, EveryWayOfMakingOneStartsOnTheFirstByte) {
  static_assert(!std::is_aggregate_v<lexer::Lexer>);
  lexer::Lexer braced{"let"};
  EXPECT_EQ(braced.NextToken(), (Token{"LET", "let"}));
  lexer::Lexer constructed(std::string("x = 1"));
  EXPECT_EQ(constructed.NextToken(), (Token{"IDENT", "x"}));
  lexer::Lexer empty;
  EXPECT_EQ(empty.NextToken(), (Token{"EOF", ""}));
  EXPECT_EQ(empty.TokenOffset(), 0);
}

// Where each token starts, one offset per call: through the text, past an
// inner 0 byte, at the end and on calls after it.
struct OffsetCase {
  std::string text;
  std::vector<std::int64_t> offsets;  // one per call, in order
};

void PrintTo(const OffsetCase& c, std::ostream* os) {
  *os << '"' << reference::Escaped(c.text) << '"';
}

class TokenOffsets : public testing::TestWithParam<OffsetCase> {};

TEST_P(TokenOffsets, NameTheFirstByteOfEachToken) {
  lexer::Lexer lexer(GetParam().text);
  EXPECT_EQ(lexer.TokenOffset(), 0) << "before the first call";
  std::vector<std::int64_t> offsets;
  for (std::size_t call = 0; call < GetParam().offsets.size(); ++call) {
    static_cast<void>(lexer.NextToken());
    offsets.push_back(lexer.TokenOffset());
  }
  EXPECT_EQ(offsets, GetParam().offsets);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TokenOffsets,
    testing::Values(
        OffsetCase{"", {0, 0}},
        // The lexer rests on the last byte after x, but EOF is past it.
        OffsetCase{"let x", {0, 4, 5, 5}},
        OffsetCase{"  a==b != !c", {2, 3, 5, 7, 10, 11, 12}},
        OffsetCase{"x1 12ab", {0, 1, 3, 5, 7}}, OffsetCase{" \t\r\n", {4, 4}},
        // An ILLEGAL byte from 128 up has a two-byte literal, but one byte
        // of text.
        OffsetCase{"\xc3\xa9 ?", {0, 1, 3, 4}},
        // EOF at a 0 byte is that byte's; one more call goes on after it.
        OffsetCase{std::string("a\0b", 3), {0, 1, 2, 3, 3}},
        // A 0 as the last byte: EOF at it, then EOF at the end, past it.
        OffsetCase{std::string("a\0", 2), {0, 1, 2, 2}},
        OffsetCase{std::string("\0", 1), {0, 1}},
        OffsetCase{"fn(a, b) { return a + b; };",
                   {0, 2, 3, 4, 6, 7, 9, 11, 18, 20, 22, 23, 25, 26, 27}}));

// Everything a caller can read of a lexer.
struct Record {
  std::string input;
  std::int64_t pos;
  std::int64_t nextPos;
  unsigned char ch;
  std::int64_t tokenOffset;
  bool atEnd;

  friend bool operator==(const Record&, const Record&) = default;
};

void PrintTo(const Record& r, std::ostream* os) {
  *os << '"' << reference::Escaped(r.input) << "\" pos " << r.pos << " nextPos "
      << r.nextPos << " ch " << int{r.ch} << " offset " << r.tokenOffset
      << " atEnd " << r.atEnd;
}

Record recordOf(const lexer::Lexer& lexer) {
  return {lexer.input(), lexer.pos(),         lexer.nextPos(),
          lexer.ch(),    lexer.TokenOffset(), lexer.AtEnd()};
}

// The ways a lexer's state is handed on: `from` is left emptied, and
// whatever it held comes back in `kept` (a lexer, or the text alone).
enum class HandOn { kMoveConstruct, kMoveAssign, kTakeInput };

std::string nameOf(HandOn how) {
  switch (how) {
    case HandOn::kMoveConstruct:
      return "move construction";
    case HandOn::kMoveAssign:
      return "move assignment";
    case HandOn::kTakeInput:
      return "TakeInput";
  }
  return "?";
}

// Moved from or emptied at every point of a text with an inner 0 byte, a
// lexer is in every readable way a default one, and stays so through later
// calls (the sanitizer builds see any read of the old text); a lexer moved
// to is in every way the source before the move, and goes on as it would
// have. The 0 byte tells an old end flag or offset carried over.
TEST(Lexer, HandsOnItsWholeStateAndIsLeftAsADefaultOne) {
  const std::string text = std::string("let longer_name = 12;\0b ?", 26);
  for (std::size_t calls = 0; calls <= 12; ++calls) {
    for (const HandOn how :
         {HandOn::kMoveConstruct, HandOn::kMoveAssign, HandOn::kTakeInput}) {
      SCOPED_TRACE(nameOf(how) + " after " + std::to_string(calls) + " calls");
      lexer::Lexer from(text);
      lexer::Lexer twin(text);  // the source as it would have gone on
      for (std::size_t i = 0; i < calls; ++i) {
        static_cast<void>(from.NextToken());
        static_cast<void>(twin.NextToken());
      }
      const Record before = recordOf(from);
      std::optional<lexer::Lexer> to;
      switch (how) {
        case HandOn::kMoveConstruct:
          to.emplace(std::move(from));
          break;
        case HandOn::kMoveAssign:
          to.emplace("something else");
          static_cast<void>(to->NextToken());
          *to = std::move(from);
          break;
        case HandOn::kTakeInput:
          EXPECT_EQ(from.TakeInput(), text);
          break;
      }
      // NOLINTBEGIN(bugprone-use-after-move): the moved-from state is tested
      EXPECT_EQ(recordOf(from), recordOf(lexer::Lexer()));
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(from.NextLexeme(),
                  (lexer::Lexeme{{"EOF", ""}, token::Kind::kEndOfFile, 0}));
        EXPECT_TRUE(from.AtEnd());
      }
      // NOLINTEND(bugprone-use-after-move)
      if (to.has_value()) {
        EXPECT_EQ(recordOf(*to), before);
        for (std::size_t i = 0; i < 16; ++i) {
          EXPECT_EQ(to->NextLexeme(), twin.NextLexeme()) << "call " << i;
          EXPECT_EQ(recordOf(*to), recordOf(twin)) << "call " << i;
        }
      }
    }
  }
}

TEST(Lexer, HandsItsTextBackAndIsEmptyAfter) {
  lexer::Lexer lexer("let x");
  EXPECT_EQ(lexer.NextToken(), (Token{"LET", "let"}));
  EXPECT_EQ(lexer.TakeInput(), "let x");
  EXPECT_EQ(lexer.NextToken(), (Token{"EOF", ""}));
  EXPECT_EQ(lexer.input(), "");
}

// After a token the lexer rests on the byte that follows it.
TEST(Lexer, StopsOnTheByteAfterEachToken) {
  lexer::Lexer lexer = lexer::New("ab 12==x");
  EXPECT_EQ(lexer.NextToken(), (Token{"IDENT", "ab"}));
  EXPECT_EQ(lexer.pos(), 2);
  EXPECT_EQ(lexer.ch(), ' ');
  EXPECT_EQ(lexer.NextToken(), (Token{"INT", "12"}));
  EXPECT_EQ(lexer.pos(), 5);
  EXPECT_EQ(lexer.ch(), '=');
  EXPECT_EQ(lexer.NextToken(), (Token{"==", "=="}));
  EXPECT_EQ(lexer.pos(), 7);
  EXPECT_EQ(lexer.nextPos(), 8);
  EXPECT_EQ(lexer.ch(), 'x');
}

// The 0 byte yields EOF, is stepped over, and a further call goes on after it.
TEST(Lexer, ContinuesPastAnInnerZeroByteWhenAskedAgain) {
  lexer::Lexer lexer = lexer::New(std::string("a\0b", 3));
  EXPECT_EQ(lexer.NextToken(), (Token{"IDENT", "a"}));
  EXPECT_EQ(lexer.NextToken(), (Token{"EOF", ""}));
  EXPECT_EQ(lexer.NextToken(), (Token{"IDENT", "b"}));
  EXPECT_EQ(lexer.NextToken(), (Token{"EOF", ""}));
}

// A word the lexer reads must get the keyword table's answer, whatever
// surrounds it, for every word that resembles a keyword: the lexer slices
// the word and looks it up itself.
TEST(Lexer, ClassifiesWordsExactlyAsTheKeywordTable) {
  std::vector<std::string> words;
  for (const auto& [keyword, type] : token::Keywords) {
    const std::string text(keyword);
    words.push_back(text);
    words.push_back(text + "_");
    words.push_back(text.substr(0, text.size() - 1));
    std::string firstReplaced = text;
    firstReplaced[0] = 'x';
    words.push_back(firstReplaced);
    words.push_back(text.substr(0, text.size() - 1) + "X");
  }
  // Alone, a word ends its text, and the scan stops at the 0 after it;
  // followed by more text, at the byte that follows.
  for (const std::string& word : words) {
    if (word.empty()) {
      continue;
    }
    for (const std::string_view after : {"", " ", "        x", "(x, y)"}) {
      const auto tokens = tokensOf(word + std::string(after));
      ASSERT_FALSE(tokens.empty()) << word;
      const auto keyword = token::Keywords.find(word);
      EXPECT_EQ(tokens[0].Type, keyword == token::Keywords.end()
                                    ? token::kIdent
                                    : keyword->second)
          << word << testing::PrintToString(after);
      EXPECT_EQ(tokens[0].Literal, word);
    }
  }
}

// Runs must come out whole at every length, near the end and far from it,
// whatever byte follows them, bytes from 128 up included.
TEST(Lexer, SlicesRunsWholeAtEveryLengthNearAndFarFromTheEnd) {
  struct Run {
    char fill;
    token::TokenType type;
  };
  const std::vector<Run> runs = {{'a', token::kIdent},
                                 {'_', token::kIdent},
                                 {'Z', token::kIdent},
                                 {'7', token::kInt}};
  // What follows the run, and the token it makes (none for the end).
  const std::vector<std::pair<std::string, std::vector<Token>>> endings = {
      {"", {}},
      {" ", {}},
      {"+", {{token::kPlus, "+"}}},
      {"\x80", {{token::kIllegal, "\xC2\x80"}}},
      {"\xDA", {{token::kIllegal, "\xC3\x9A"}}},
      {"@", {{token::kIllegal, "@"}}},
      {"[", {{token::kIllegal, "["}}},
      {"`", {{token::kIllegal, "`"}}},
      {"{", {{token::kLeftBrace, "{"}}},
      {":", {{token::kIllegal, ":"}}},
      {"/", {{token::kSlash, "/"}}},
  };
  const std::string farFromTheEnd(16, ' ');
  for (const Run& run : runs) {
    for (std::size_t length = 1; length <= 40; ++length) {
      for (const auto& [ending, after] : endings) {
        for (const std::string& tail : {std::string(), farFromTheEnd}) {
          const std::string literal(length, run.fill);
          std::vector<Token> expected = {{run.type, literal}};
          expected.insert(expected.end(), after.begin(), after.end());
          ASSERT_EQ(tokensOf(literal + ending + tail), expected)
              << "length " << length << ", ending "
              << testing::PrintToString(ending) << ", tail " << tail.size();
        }
      }
    }
  }
}

// A run of letters and digits is two tokens, however long each part is.
TEST(Lexer, SplitsLettersFromFollowingDigits) {
  for (std::size_t letters = 1; letters <= 20; ++letters) {
    for (std::size_t digits = 1; digits <= 20; ++digits) {
      const std::string word(letters, 'q');
      const std::string number(digits, '4');
      EXPECT_EQ(
          tokensOf(word + number),
          (std::vector<Token>{{token::kIdent, word}, {token::kInt, number}}))
          << letters << " letters, " << digits << " digits";
    }
  }
}

// NextLexeme gives each token with its kind and its own offset, so that a
// parser holding one token of lookahead still knows where the current one
// is: the caret of "5 = x" goes under the 5, though the lexer has moved on.
TEST(Lexer, GivesEachLexemeItsKindAndPlace) {
  lexer::Lexer lexer(std::string("5 = x\xe9\0!=", 9));
  const std::vector<lexer::Lexeme> expected = {
      {{"INT", "5"}, token::Kind::kInt, 0},
      {{"=", "="}, token::Kind::kAssign, 2},
      {{"IDENT", "x"}, token::Kind::kIdent, 4},
      {{"ILLEGAL", "\xc3\xa9"}, token::Kind::kIllegal, 5},
      {{"EOF", ""}, token::Kind::kEndOfFile, 6},
      {{"!=", "!="}, token::Kind::kNotEqual, 7},
      {{"EOF", ""}, token::Kind::kEndOfFile, 9},
      {{"EOF", ""}, token::Kind::kEndOfFile, 9}};
  static_assert(sizeof("5 = x\xe9\0!=") == 10);
  const lexer::Lexeme current = lexer.NextLexeme();
  const lexer::Lexeme next = lexer.NextLexeme();
  EXPECT_EQ(current.offset, 0U) << "the current token keeps its place";
  EXPECT_EQ(lexer.TokenOffset(), 2) << "TokenOffset follows the lexer";
  std::vector<lexer::Lexeme> lexemes = {current, next};
  for (std::size_t i = 2; i < expected.size(); ++i) {
    lexemes.push_back(lexer.NextLexeme());
  }
  EXPECT_EQ(lexemes, expected);
}

// AtEnd tells the EOF of the end of the text from an EOF at a 0 byte, the
// one way to know that a text was read whole.
struct AtEndCase {
  std::string text;
  std::vector<bool> atEnd;  // after each call, in order
};

void PrintTo(const AtEndCase& c, std::ostream* os) {
  *os << '"' << reference::Escaped(c.text) << '"';
}

class AtEndTable : public testing::TestWithParam<AtEndCase> {};

TEST_P(AtEndTable, IsTrueOnlyOnceTheLastEofIsReturned) {
  lexer::Lexer lexer(GetParam().text);
  EXPECT_FALSE(lexer.AtEnd()) << "before the first call";
  std::vector<bool> atEnd;
  for (std::size_t call = 0; call < GetParam().atEnd.size(); ++call) {
    static_cast<void>(lexer.NextToken());
    atEnd.push_back(lexer.AtEnd());
  }
  EXPECT_EQ(atEnd, GetParam().atEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AtEndTable,
    testing::Values(AtEndCase{"", {true, true}}, AtEndCase{"  ", {true}},
                    AtEndCase{"x", {false, true, true}},
                    // The last byte is consumed, but its EOF not yet given.
                    AtEndCase{"a =", {false, false, true}},
                    AtEndCase{std::string("a\0b", 3),
                              {false, false, false, true}},
                    AtEndCase{std::string("\0", 1), {false, true}},
                    AtEndCase{std::string("a\0", 2), {false, false, true}},
                    AtEndCase{std::string("\0\0", 2), {false, false, true}}));

// The truncated-file trap: a loop that stops at the first EOF takes the
// text before a 0 byte for the whole text; AtEnd says it was not.
TEST(Lexer, AtEndTellsATextCutShortByAZeroByte) {
  lexer::Lexer lexer(std::string("let a = 1;\0let b = (;", 22));
  std::size_t tokens = 0;
  while (lexer.NextLexeme().kind != token::Kind::kEndOfFile) {
    ++tokens;
  }
  EXPECT_EQ(tokens, 5U);
  EXPECT_FALSE(lexer.AtEnd());
  EXPECT_EQ(lexer.TokenOffset(), 10);
}

// A lexer copies exactly the bytes it is given: a view into a larger
// buffer lexes only its own bytes, a 0 byte inside it included, and owns
// its copy.
TEST(Lexer, CopiesTheTextOfAViewOrACString) {
  std::string buffer = std::string("let x\0y = 5;", 12);
  const std::string_view view = std::string_view(buffer).substr(4, 4);
  lexer::Lexer fromView(view);
  buffer.assign(buffer.size(), '?');
  EXPECT_EQ(fromView.input(), std::string("x\0y ", 4));
  EXPECT_EQ(fromView.NextToken(), (Token{"IDENT", "x"}));
  EXPECT_EQ(fromView.NextToken(), (Token{"EOF", ""}));
  EXPECT_EQ(fromView.NextToken(), (Token{"IDENT", "y"}));
  EXPECT_EQ(fromView.NextLexeme(),
            (lexer::Lexeme{{"EOF", ""}, token::Kind::kEndOfFile, 4}));
  EXPECT_TRUE(fromView.AtEnd());

  const char* const cString = "if (a)";
  lexer::Lexer fromPointer(cString);
  EXPECT_EQ(fromPointer.input(), "if (a)");
  EXPECT_EQ(fromPointer.NextToken(), (Token{"IF", "if"}));
  lexer::Lexer fromLiteral("let");  // not ambiguous among the three
  EXPECT_EQ(fromLiteral.NextToken(), (Token{"LET", "let"}));
  static_assert(std::is_constructible_v<lexer::Lexer, const char(&)[4]>);
  static_assert(!std::is_convertible_v<std::string_view, lexer::Lexer>);
}

// Every lexeme up to the end of the text, an EOF at a 0 byte among them,
// the EOF of the end not: the same lexemes as NextLexeme gives.
TEST(Lexemes, IsAnInputRangeUpToTheEndOfTheText) {
  static_assert(std::ranges::input_range<lexer::Lexemes>);
  for (const std::string& text :
       {std::string(), std::string("  "), std::string("let x = 5;"),
        std::string("a\0b", 3), std::string("\0", 1), std::string("a\0", 2),
        std::string("x \xff")}) {
    std::vector<lexer::Lexeme> expected;
    lexer::Lexer lexer(text);
    for (lexer::Lexeme l = lexer.NextLexeme(); !lexer.AtEnd();
         l = lexer.NextLexeme()) {
      expected.push_back(l);
    }
    std::vector<lexer::Lexeme> fromString;
    for (const lexer::Lexeme& l : lexer::Lexemes(text)) {
      fromString.push_back(l);
    }
    EXPECT_EQ(fromString, expected) << reference::Escaped(text);
    std::vector<lexer::Lexeme> fromView;
    for (const lexer::Lexeme& l : lexer::Lexemes(std::string_view(text))) {
      fromView.push_back(l);
    }
    EXPECT_EQ(fromView, expected) << reference::Escaped(text);
  }
  std::vector<token::Kind> kinds;
  for (const lexer::Lexeme& l : lexer::Lexemes("fn(a)")) {
    kinds.push_back(l.kind);
  }
  EXPECT_EQ(kinds, (std::vector<token::Kind>{
                       token::Kind::kFunction, token::Kind::kLeftParen,
                       token::Kind::kIdent, token::Kind::kRightParen}));
}

// An input range is walked once: a second begin() goes on, not over.
TEST(Lexemes, ASecondBeginGoesOnWhereTheFirstStands) {
  lexer::Lexemes lexemes("a b c");
  auto it = lexemes.begin();
  EXPECT_EQ(it->token.Literal, "a");
  ++it;
  EXPECT_EQ(lexemes.begin()->token.Literal, "b");
  it++;
  EXPECT_EQ((*it).token.Literal, "c");
  ++it;
  EXPECT_TRUE(it == lexemes.end());
}

}  // namespace
}  // namespace vor
