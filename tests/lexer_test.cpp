#include "vor/lexer/lexer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/support/reference.hpp"
#include "vor/token/token.hpp"

namespace vor {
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

// A lexer moved from, wherever it stood, reads nothing of its old text
// (the sanitizer builds would see it) and yields EOF from then on.
TEST(Lexer, MovedFromYieldsEofWhereverItStood) {
  const std::string text = "let longer_name = 1234567890 + x; ?";
  for (std::size_t calls = 0; calls <= 12; ++calls) {
    for (const bool byAssignment : {false, true}) {
      lexer::Lexer from(text);
      for (std::size_t i = 0; i < calls; ++i) {
        static_cast<void>(from.NextToken());
      }
      lexer::Lexer to;
      if (byAssignment) {
        to = std::move(from);
      } else {
        lexer::Lexer constructed(std::move(from));
        to = constructed;
      }
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(from.NextToken(), (Token{"EOF", ""}))
            << calls << " calls, by assignment " << byAssignment;
        EXPECT_EQ(from.TokenOffset(), 0);
      }
      EXPECT_EQ(from.input(), "");
      // The lexer moved to goes on where the other stood.
      lexer::Lexer fresh(text);
      for (std::size_t i = 0; i < calls; ++i) {
        static_cast<void>(fresh.NextToken());
      }
      EXPECT_EQ(to.NextToken(), fresh.NextToken()) << calls << " calls";
      EXPECT_EQ(to.TokenOffset(), fresh.TokenOffset()) << calls << " calls";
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
  // Alone, a short word is near the end of its text; followed by more text,
  // it is far from it, where its literal is copied another way.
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

// A literal of up to 15 bytes is copied as a fixed 15 bytes and cut back
// when that many can be read, and by a copy of its own length near the end
// of the text.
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

}  // namespace
}  // namespace vor
