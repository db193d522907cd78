#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <vor/lexer/lexer.hpp>
#include <vor/token/ostream.hpp>
#include <vor/token/token.hpp>

#include "support/allocation_counter.hpp"
#include "support/random.hpp"
#include "support/reference.hpp"

namespace vor {
namespace lexer {

void PrintTo(const Lexeme& lexeme, std::ostream* os) {
  *os << "{" << token::TypeOf(lexeme.kind) << (lexeme.end ? " end" : "")
      << " at " << lexeme.offset << " size " << lexeme.size << "}";
}

void PrintTo(const Place& place, std::ostream* os) {
  *os << place.line << ':' << place.column;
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

// Escaped, so that a test's name holds no control byte for a terminal or
// a log to act on.
void PrintTo(const LexCase& c, std::ostream* os) {
  *os << '"' << reference::Escaped(c.text) << '"';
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
  EXPECT_EQ(empty.TokenOffset(), 0U);
}

// Where each token starts, one offset per call: through the text, past an
// inner 0 byte, at the end and on calls after it.
struct OffsetCase {
  std::string text;
  std::vector<std::size_t> offsets;  // one per call, in order
};

void PrintTo(const OffsetCase& c, std::ostream* os) {
  *os << '"' << reference::Escaped(c.text) << '"';
}

class TokenOffsets : public testing::TestWithParam<OffsetCase> {};

TEST_P(TokenOffsets, NameTheFirstByteOfEachToken) {
  lexer::Lexer lexer(GetParam().text);
  EXPECT_EQ(lexer.TokenOffset(), 0U) << "before the first call";
  std::vector<std::size_t> offsets;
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
  std::size_t tokenOffset;

  friend bool operator==(const Record&, const Record&) = default;
};

void PrintTo(const Record& r, std::ostream* os) {
  *os << '"' << reference::Escaped(r.input) << "\" pos " << r.pos << " nextPos "
      << r.nextPos << " ch " << int{r.ch} << " offset " << r.tokenOffset;
}

Record recordOf(const lexer::Lexer& lexer) {
  return {lexer.input(), lexer.pos(), lexer.nextPos(), lexer.ch(),
          lexer.TokenOffset()};
}

// The ways a lexer's state is handed on. A move or TakeInput leaves `from`
// emptied, and whatever it held comes back in the lexer moved to (or, for
// TakeInput, as the text alone); a copy leaves `from` as it was and gives
// the copy all of it.
enum class HandOn {
  kMoveConstruct,
  kMoveAssign,
  kTakeInput,
  kCopyConstruct,
  kCopyAssign
};

std::string nameOf(HandOn how) {
  switch (how) {
    case HandOn::kMoveConstruct:
      return "move construction";
    case HandOn::kMoveAssign:
      return "move assignment";
    case HandOn::kTakeInput:
      return "TakeInput";
    case HandOn::kCopyConstruct:
      return "copy construction";
    case HandOn::kCopyAssign:
      return "copy assignment";
  }
  return "?";
}

bool isCopy(HandOn how) {
  return how == HandOn::kCopyConstruct || how == HandOn::kCopyAssign;
}

// Moved from or emptied at every point of a text with an inner 0 byte, a
// lexer is in every readable way a default one, and stays so through later
// calls (the sanitizer builds see any read of the old text); a lexer moved
// or copied to is in every way the source before, and goes on as it would
// have; a lexer copied from goes on as if nothing had happened. The 0 byte
// tells an old offset carried over.
TEST(Lexer, HandsOnItsWholeStateAndIsLeftAsADefaultOneOrAsItWas) {
  const std::string text = std::string("let longer_name = 12;\0b ?", 26);
  for (std::size_t calls = 0; calls <= 12; ++calls) {
    for (const HandOn how :
         {HandOn::kMoveConstruct, HandOn::kMoveAssign, HandOn::kTakeInput,
          HandOn::kCopyConstruct, HandOn::kCopyAssign}) {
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
        case HandOn::kCopyAssign:
          to.emplace("something else");
          static_cast<void>(to->NextToken());
          if (how == HandOn::kCopyAssign) {
            *to = from;
          } else {
            *to = std::move(from);
          }
          break;
        case HandOn::kTakeInput:
          EXPECT_EQ(from.TakeInput(), text);
          break;
        case HandOn::kCopyConstruct:
          to.emplace(from);
          break;
      }
      // NOLINTBEGIN(bugprone-use-after-move): the moved-from state is tested
      if (isCopy(how)) {
        EXPECT_EQ(recordOf(from), before);
        lexer::Lexer source = twin;
        for (std::size_t i = 0; i < 16; ++i) {
          EXPECT_EQ(from.NextLexeme(), source.NextLexeme()) << "call " << i;
        }
      } else {
        EXPECT_EQ(recordOf(from), recordOf(lexer::Lexer()));
        for (int i = 0; i < 3; ++i) {
          EXPECT_EQ(from.NextLexeme(),
                    (lexer::Lexeme{token::Kind::kEndOfFile, true, 0, 0}));
        }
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

// Every lexeme and record of `lexer` to the end of its text, and one call
// after, are those of `fresh`, a lexer just made over the same text.
void expectToLexAs(lexer::Lexer& lexer, lexer::Lexer fresh) {
  EXPECT_EQ(lexer.Text(), fresh.Text());
  EXPECT_EQ(recordOf(lexer), recordOf(fresh));
  for (bool ended = false, after = false; !after;) {
    after = ended;
    const lexer::Lexeme lexeme = fresh.NextLexeme();
    ASSERT_EQ(lexer.NextLexeme(), lexeme);
    ASSERT_EQ(recordOf(lexer), recordOf(fresh));
    ended = lexeme.end;
  }
}

// A lexer assigned another lexer goes on as that one would, wherever it
// stood itself: nothing of the blocks it read reaches the new text. Each
// old text leaves what its last block says of the bytes after it (a word,
// a number, or the first = of a == that goes on into the next block)
// after its first lexeme, and each new text begins with a byte that would
// go on from it.
TEST(Lexer, AssignedAnotherLexerLexesItsTextAsAFreshLexerWould) {
  const std::vector<std::string> olds = {
      std::string(64, 'x') + " y", std::string(64, '7') + " 8",
      "a" + std::string(62, ' ') + "== b", "a b",
      "let " + std::string(150, 'w') + " = 1;"};
  const std::vector<std::string> news = {"abc", "123", "= x", "== y",
                                         std::string(70, 'z') + " q"};
  for (const std::string& old : olds) {
    for (std::size_t calls = 0; calls <= 3; ++calls) {
      for (const std::string& text : news) {
        for (const bool byCopy : {true, false}) {
          SCOPED_TRACE(reference::Escaped(old.substr(0, 8)) + "... after " +
                       std::to_string(calls) + " calls, then " +
                       reference::Escaped(text) +
                       (byCopy ? " by copy" : " by move"));
          lexer::Lexer lexer(old);
          for (std::size_t i = 0; i < calls; ++i) {
            static_cast<void>(lexer.NextLexeme());
          }
          const lexer::Lexer other(text);
          if (byCopy) {
            lexer = other;
          } else {
            lexer = lexer::Lexer(other);
          }
          expectToLexAs(lexer, lexer::Lexer(text));
        }
      }
    }
  }
}

// A copy of a lexer that owns its text reads a copy of its own, however
// short the text: it outlives its original, and keeps reading its own
// bytes through its own moves (the sanitizer build sees a read of the
// original's freed text).
TEST(Lexer, ACopyReadsATextOfItsOwnThatOutlivesTheOriginal) {
  for (const std::string& text :
       {std::string("ab c"), "let x = 5; " + std::string(100, 'y') + " z"}) {
    for (std::size_t calls = 0; calls <= 2; ++calls) {
      for (const bool byAssignment : {false, true}) {
        SCOPED_TRACE(reference::Escaped(text.substr(0, 8)) + " after " +
                     std::to_string(calls) + " calls, copied by " +
                     (byAssignment ? "assignment" : "construction"));
        auto original = std::make_unique<lexer::Lexer>(text);
        lexer::Lexer twin(text);
        for (std::size_t i = 0; i < calls; ++i) {
          static_cast<void>(original->NextLexeme());
          static_cast<void>(twin.NextLexeme());
        }
        std::optional<lexer::Lexer> copy;
        if (byAssignment) {
          copy.emplace("something else");
          *copy = *original;
        } else {
          copy.emplace(*original);
        }
        original.reset();
        lexer::Lexer moved(std::move(*copy));
        lexer::Lexer movedAgain;
        movedAgain = std::move(moved);
        EXPECT_EQ(movedAgain.Text().data(), movedAgain.input().data());
        EXPECT_EQ(movedAgain.input(), text);
        for (lexer::Lexeme lexeme = twin.NextLexeme();;
             lexeme = twin.NextLexeme()) {
          ASSERT_EQ(movedAgain.NextLexeme(), lexeme);
          EXPECT_EQ(movedAgain.TextOf(lexeme),
                    std::string_view(text).substr(lexeme.offset, lexeme.size));
          if (lexeme.end) {
            break;
          }
        }
      }
    }
  }
}

// Moves and TakeInput hand the text's storage on, not a copy of it: a text
// too long to live inside the string object keeps its bytes where they were.
TEST(Lexer, HandsOnTheStorageOfItsTextNotACopy) {
  std::string text(200, 'a');
  const char* const storage = text.data();
  lexer::Lexer taken(std::move(text));
  EXPECT_EQ(taken.input().data(), storage) << "the constructor copied";
  lexer::Lexer moved(std::move(taken));
  EXPECT_EQ(moved.input().data(), storage) << "the move copied";
  lexer::Lexer assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.input().data(), storage) << "the move assignment copied";
  const std::string back = assigned.TakeInput();
  EXPECT_EQ(back.data(), storage) << "TakeInput copied";
  EXPECT_EQ(back, std::string(200, 'a'));
  EXPECT_EQ(lexer::New(std::string(back)).input(), back);
}

// Moving never throws, so a lexer can live in a container that moves it.
static_assert(std::is_nothrow_move_constructible_v<lexer::Lexer>);
static_assert(std::is_nothrow_move_assignable_v<lexer::Lexer>);
static_assert(std::is_nothrow_move_constructible_v<lexer::Lexemes>);
static_assert(std::is_nothrow_move_assignable_v<lexer::Lexemes>);
static_assert(std::is_copy_constructible_v<lexer::Lexer> &&
              std::is_copy_assignable_v<lexer::Lexer>);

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
// surrounds it, for every word that resembles a keyword: its kind is
// Keywords' type for it, through each of NextToken and NextLexeme.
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
      const token::TokenType expected =
          keyword == token::Keywords.end() ? token::kIdent : keyword->second;
      EXPECT_EQ(tokens[0].Type, expected)
          << word << testing::PrintToString(after);
      EXPECT_EQ(tokens[0].Literal, word);
      lexer::Lexer lexer(word + std::string(after));
      EXPECT_EQ(token::TypeOf(lexer.NextLexeme().kind), expected) << word;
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

// NextLexeme gives each token's kind, place and size, so that a parser
// holding one token of lookahead still knows where the current one is: the
// caret of "5 = x" goes under the 5, though the lexer has moved on. A byte
// from 128 up covers one byte; the EOF of a 0 byte covers it and is no end;
// the EOF of the end covers nothing.
TEST(Lexer, GivesEachLexemeItsKindPlaceSizeAndEnd) {
  lexer::Lexer lexer(std::string("5 = xy\xe9\0!=  ", 12));
  using token::Kind;
  const std::vector<lexer::Lexeme> expected = {
      {Kind::kInt, false, 0, 1},       {Kind::kAssign, false, 2, 1},
      {Kind::kIdent, false, 4, 2},     {Kind::kIllegal, false, 6, 1},
      {Kind::kEndOfFile, false, 7, 1}, {Kind::kNotEqual, false, 8, 2},
      {Kind::kEndOfFile, true, 12, 0}, {Kind::kEndOfFile, true, 12, 0}};
  const lexer::Lexeme current = lexer.NextLexeme();
  const lexer::Lexeme next = lexer.NextLexeme();
  EXPECT_EQ(current.offset, 0U) << "the current token keeps its place";
  EXPECT_EQ(lexer.TokenOffset(), 2U) << "TokenOffset follows the lexer";
  std::vector<lexer::Lexeme> lexemes = {current, next};
  for (std::size_t i = 2; i < expected.size(); ++i) {
    lexemes.push_back(lexer.NextLexeme());
  }
  EXPECT_EQ(lexemes, expected);
  const std::vector<std::string> texts = {
      "5", "=", "xy", "\xe9", std::string(1, '\0'), "!=", "", ""};
  const std::vector<Token> tokens = {
      {"INT", "5"}, {"=", "="},   {"IDENT", "xy"}, {"ILLEGAL", "\xc3\xa9"},
      {"EOF", ""},  {"!=", "!="}, {"EOF", ""},     {"EOF", ""}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lexer.TextOf(lexemes[i]), texts[i]) << i;
    EXPECT_EQ(lexer.TokenOf(lexemes[i]), tokens[i]) << i;
  }
}

// Only an ILLEGAL byte from 128 up is written as two bytes of UTF-8: a
// lexeme made by hand that covers such a byte with another kind has that
// byte as its literal, as its text is.
TEST(Lexer, TokenOfAByteFrom128UpIsTwoBytesOnlyWhenIllegal) {
  const lexer::Lexer lexer("\xe9");
  using token::Kind;
  const std::vector<std::pair<Kind, Token>> cases = {
      {Kind::kIllegal, {"ILLEGAL", "\xc3\xa9"}},
      {Kind::kIdent, {"IDENT", "\xe9"}},
      {Kind::kInt, {"INT", "\xe9"}},
      {Kind::kAssign, {"=", "\xe9"}},
      {Kind::kLet, {"LET", "\xe9"}}};
  for (const auto& [kind, token] : cases) {
    const lexer::Lexeme lexeme{.kind = kind, .offset = 0, .size = 1};
    EXPECT_EQ(lexer.TextOf(lexeme), "\xe9") << token.Type;
    EXPECT_EQ(lexer.TokenOf(lexeme), token) << token.Type;
  }
}

// A default lexeme is one the lexer never makes: "nothing read yet".
TEST(Lexeme, IsByDefaultAnIllegalOfNoBytesAtTheStart) {
  const lexer::Lexeme none;
  EXPECT_EQ(none.kind, token::Kind::kIllegal);
  EXPECT_FALSE(none.end);
  EXPECT_EQ(none.offset, 0U);
  EXPECT_EQ(none.size, 0U);
  lexer::Lexer lexer("? x");
  EXPECT_NE(lexer.NextLexeme(), none) << "an ILLEGAL lexeme covers a byte";
}

// Two lexemes are equal only when every field is: each case differs from
// the first lexeme in one field.
TEST(Lexeme, ComparesEveryField) {
  const lexer::Lexeme base{token::Kind::kIdent, false, 4, 2};
  const std::vector<std::pair<std::string, lexer::Lexeme>> others = {
      {"kind", {token::Kind::kInt, false, 4, 2}},
      {"end", {token::Kind::kIdent, true, 4, 2}},
      {"offset", {token::Kind::kIdent, false, 5, 2}},
      {"size", {token::Kind::kIdent, false, 4, 3}}};
  EXPECT_EQ(base, (lexer::Lexeme{token::Kind::kIdent, false, 4, 2}));
  for (const auto& [field, other] : others) {
    EXPECT_NE(base, other) << field;
    EXPECT_FALSE(base == other) << field;
  }
}

// The end travels with the lexeme: true for the EOF of the end of the text
// alone, never for the EOF of a 0 byte inside it.
struct EndCase {
  std::string text;
  std::vector<bool> ends;  // each lexeme's, in order
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << '"' << reference::Escaped(c.text) << '"';
}

class EndTable : public testing::TestWithParam<EndCase> {};

TEST_P(EndTable, IsSetForTheEofOfTheEndAlone) {
  lexer::Lexer lexer(GetParam().text);
  std::vector<bool> ends;
  for (std::size_t call = 0; call < GetParam().ends.size(); ++call) {
    ends.push_back(lexer.NextLexeme().end);
  }
  EXPECT_EQ(ends, GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EndTable,
    testing::Values(EndCase{"", {true, true}}, EndCase{"  ", {true}},
                    EndCase{"x", {false, true, true}},
                    EndCase{"a =", {false, false, true}},
                    EndCase{std::string("a\0b", 3),
                            {false, false, false, true}},
                    EndCase{std::string("\0", 1), {false, true}},
                    EndCase{std::string("a\0", 2), {false, false, true}},
                    EndCase{std::string("\0\0", 2), {false, false, true}}));

// The truncated-text trap: a parser that holds the next lexeme has already
// read the end when its current one is the EOF of a trailing 0 byte (as
// fwrite(s, strlen(s) + 1) leaves one). That current lexeme itself says it
// is no end.
TEST(Lexer, TellsATextCutShortByAZeroByteWhileReadingAhead) {
  lexer::Lexer lexer(std::string("x;\0", 3));
  lexer::Lexeme current = lexer.NextLexeme();
  lexer::Lexeme next = lexer.NextLexeme();
  while (current.kind != token::Kind::kEndOfFile) {
    current = next;
    next = lexer.NextLexeme();
  }
  EXPECT_TRUE(next.end) << "the lexer has read to the end";
  EXPECT_FALSE(current.end);
  EXPECT_EQ(current.offset, 2U);
}

// NextLexeme makes no string: over a whole text of every kind of token,
// long words and numbers included, it allocates nothing. NextToken
// allocates only the literals too long to live inside a std::string.
TEST(Lexer, NextLexemeAllocatesNothingAndNextTokenOnlyItsLongLiterals) {
  const std::string text =
      std::string(300, 'w') + " let x = fn(a, b) { a + b != 1 == !c; }; " +
      std::string(300, '7') + " if < > - * / else return true false \xff ?" +
      std::string("\0 after", 7);
  lexer::Lexer lexemes(text);
  const std::size_t before = testing_support::AllocationsMade();
  std::size_t count = 0;
  for (lexer::Lexeme l = lexemes.NextLexeme(); !l.end;
       l = lexemes.NextLexeme()) {
    ++count;
  }
  EXPECT_EQ(testing_support::AllocationsMade(), before);
  EXPECT_EQ(count, 37U);

  const std::size_t inside = std::string().capacity();
  lexer::Lexer tokens(text);
  for (std::size_t call = 0; call <= count; ++call) {
    const std::size_t made = testing_support::AllocationsMade();
    const Token tok = tokens.NextToken();
    EXPECT_EQ(testing_support::AllocationsMade() - made,
              tok.Literal.size() > inside ? 1U : 0U)
        << reference::Describe(tok);
  }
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
            (lexer::Lexeme{token::Kind::kEndOfFile, true, 4, 0}));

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
// the EOF of the end not: the same lexemes as NextLexeme gives, by value.
TEST(Lexemes, IsAnInputRangeOfValuesUpToTheEndOfTheText) {
  static_assert(std::ranges::input_range<lexer::Lexemes>);
  static_assert(std::is_same_v<std::ranges::range_reference_t<lexer::Lexemes>,
                               lexer::Lexeme>);
  for (const std::string& text :
       {std::string(), std::string("  "), std::string("let x = 5;"),
        std::string("a\0b", 3), std::string("\0", 1), std::string("a\0", 2),
        std::string("x \xff")}) {
    std::vector<lexer::Lexeme> expected;
    lexer::Lexer lexer(text);
    for (lexer::Lexeme l = lexer.NextLexeme(); !l.end; l = lexer.NextLexeme()) {
      expected.push_back(l);
    }
    std::vector<lexer::Lexeme> fromString;
    for (const lexer::Lexeme l : lexer::Lexemes(text)) {
      fromString.push_back(l);
    }
    EXPECT_EQ(fromString, expected) << reference::Escaped(text);
    std::vector<lexer::Lexeme> fromView;
    for (const lexer::Lexeme l : lexer::Lexemes(std::string_view(text))) {
      fromView.push_back(l);
    }
    EXPECT_EQ(fromView, expected) << reference::Escaped(text);
  }
}

// A range made from a text taken over still gives its text, each lexeme's
// bytes and each lexeme's token.
TEST(Lexemes, GivesTheTextAndEachLexemesBytesAndToken) {
  std::string text = "fn(a) \xe9";
  lexer::Lexemes lexemes(std::move(text));
  EXPECT_EQ(lexemes.input(), "fn(a) \xe9");
  std::vector<std::string> texts;
  std::vector<Token> tokens;
  for (const lexer::Lexeme l : lexemes) {
    texts.emplace_back(lexemes.TextOf(l));
    tokens.push_back(lexemes.TokenOf(l));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"fn", "(", "a", ")", "\xe9"}));
  EXPECT_EQ(tokens, (std::vector<Token>{{"FUNCTION", "fn"},
                                        {"(", "("},
                                        {"IDENT", "a"},
                                        {")", ")"},
                                        {"ILLEGAL", "\xc3\xa9"}}));
}

// TakeInput hands the text back, its storage and not a copy of it, from a
// range walked part of the way, which is then a range over no text.
TEST(Lexemes, HandsItsTextBackAndIsEmptyAfter) {
  std::string text = "let x = " + std::string(200, 'a');
  const char* const storage = text.data();
  lexer::Lexemes lexemes(std::move(text));
  EXPECT_EQ(lexemes.TextOf(*lexemes.begin()), "let");
  const std::string back = lexemes.TakeInput();
  EXPECT_EQ(back.data(), storage) << "TakeInput copied";
  EXPECT_EQ(back, "let x = " + std::string(200, 'a'));
  EXPECT_EQ(lexemes.input(), "");
  EXPECT_TRUE(lexemes.begin() == lexemes.end());
}

// An input range is walked once: a second begin() goes on, not over.
TEST(Lexemes, ASecondBeginGoesOnWhereTheFirstStands) {
  lexer::Lexemes lexemes("a b c");
  auto it = lexemes.begin();
  EXPECT_EQ(lexemes.TextOf(*it), "a");
  ++it;
  EXPECT_EQ(lexemes.TextOf(*lexemes.begin()), "b");
  it++;
  EXPECT_EQ(lexemes.TextOf(*it), "c");
  ++it;
  EXPECT_TRUE(it == lexemes.end());
  // Walked to the end, the range stays there: a further begin() yields no
  // stale lexeme.
  EXPECT_TRUE(lexemes.begin() == lexemes.end());
  std::size_t more = 0;
  for ([[maybe_unused]] const lexer::Lexeme l : lexemes) {
    ++more;
  }
  EXPECT_EQ(more, 0U);
}

// A lexer keeps its text on the heap whatever its length, so the views it
// gave stay valid when it moves: in a std::vector that grows, a text of
// three bytes as much as a long one. (Under the sanitizers a view into a
// moved-away buffer would be a use after free.)
TEST(Lexer, ItsViewsOutliveItsMovesInAGrowingVector) {
  std::vector<lexer::Lexer> lexers;
  std::vector<std::string_view> views;
  for (int i = 0; i < 100; ++i) {
    const std::string text =
        i % 3 == 0 ? "abc"
                   : "a_longer_name_than_fits_in_place" + std::to_string(i);
    lexers.emplace_back(text);
    views.push_back(lexers.back().TextOf(lexers.back().NextLexeme()));
  }
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(views[static_cast<std::size_t>(i)],
              i % 3 == 0 ? "abc" : "a_longer_name_than_fits_in_place")
        << i;
  }
  lexer::Lexer from("abc");
  const std::string_view view = from.TextOf(from.NextLexeme());
  lexer::Lexer to(std::move(from));
  lexer::Lexer assigned;
  assigned = std::move(to);
  EXPECT_EQ(view, "abc");
  EXPECT_EQ(view.data(), assigned.input().data());
}

// A range's iterator goes on with the range it walks when the range moves:
// moved after begin(), a range still yields every lexeme, and ranges in a
// growing std::vector walk on.
TEST(Lexemes, ItsIteratorsGoOnWhenTheRangeMoves) {
  lexer::Lexemes first("a b c d");
  auto it = first.begin();
  lexer::Lexemes moved(std::move(first));
  std::vector<std::string> seen;
  for (; it != moved.end(); ++it) {
    seen.emplace_back(moved.TextOf(*it));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(first.begin() == first.end());  // moved from: the empty text
  EXPECT_EQ(first.input(), "");

  std::vector<lexer::Lexemes> ranges;
  std::vector<lexer::Lexemes::iterator> walks;
  for (int i = 0; i < 50; ++i) {
    std::string text = "x";
    text += std::to_string(i);
    text += " y";
    ranges.emplace_back(std::move(text));
    walks.push_back(ranges.back().begin());
  }
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_EQ(ranges[i].TextOf(*walks[i]), "x");
    ++walks[i];
    EXPECT_EQ(ranges[i].TokenOf(*walks[i]), (Token{"INT", std::to_string(i)}));
    ++walks[i];
    EXPECT_EQ(ranges[i].TextOf(*walks[i]), "y");
    ++walks[i];
    EXPECT_TRUE(walks[i] == ranges[i].end());
  }
}

// A copy of a range is a range of its own, from where the original stood.
TEST(Lexemes, ACopyWalksOnByItself) {
  lexer::Lexemes original("a b c");
  auto it = original.begin();
  ++it;
  lexer::Lexemes copy = original;
  std::vector<std::string> fromCopy;
  for (const lexer::Lexeme l : copy) {
    fromCopy.emplace_back(copy.TextOf(l));
  }
  EXPECT_EQ(fromCopy, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(original.TextOf(*it), "b");
  ++it;
  EXPECT_EQ(original.TextOf(*it), "c");
}

// Lines end at LF, and the LF is the last byte of its line; columns count
// bytes, a CR and each byte of a UTF-8 letter among them.
struct PlaceCase {
  std::string text;
  std::size_t offset;
  lexer::Place place;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << '"' << reference::Escaped(c.text) << "\" at " << c.offset;
}

class Places : public testing::TestWithParam<PlaceCase> {};

TEST_P(Places, CountLinesAndColumnsFromOne) {
  EXPECT_EQ(lexer::PlaceOf(GetParam().text, GetParam().offset),
            GetParam().place);
}

INSTANTIATE_TEST_SUITE_P(Texts, Places,
                         testing::Values(PlaceCase{"", 0, {1, 1}},
                                         PlaceCase{"ab\ncd", 0, {1, 1}},
                                         PlaceCase{"ab\ncd", 2, {1, 3}},
                                         PlaceCase{"ab\ncd", 3, {2, 1}},
                                         PlaceCase{"ab\ncd", 5, {2, 3}},
                                         PlaceCase{"\n\n\n", 3, {4, 1}},
                                         PlaceCase{"a\r\nb", 2, {1, 3}},
                                         PlaceCase{"a\r\nb", 3, {2, 1}},
                                         PlaceCase{"\xc3\xa9x", 2, {1, 3}}));

static_assert(lexer::PlaceOf("let\nx", 4) == lexer::Place{2, 1});

// The line index gives every offset the place PlaceOf gives, with the
// lines that the same rules count.
TEST_P(Places, AreTheLineIndexsToo) {
  const lexer::LineIndex lines(GetParam().text);
  EXPECT_EQ(lines.PlaceOf(GetParam().offset), GetParam().place);
  for (std::size_t offset = 0; offset <= GetParam().text.size(); ++offset) {
    EXPECT_EQ(lines.PlaceOf(offset), lexer::PlaceOf(GetParam().text, offset))
        << offset;
  }
  EXPECT_EQ(lines.size(), GetParam().text.size());
}

// The index finds a line among those that meet an offset's block of bytes,
// so its places are checked over texts of many blocks: lines that end just
// before, at and after a block's edge, many lines in one block, lines
// longer than a block, empty lines, and a text ending with and without a
// line feed.
TEST(LineIndex, AgreesWithPlaceOfAcrossBlocksOfEveryShape) {
  std::vector<std::string> texts = {
      std::string(255, 'a') + "\n", std::string(256, 'a') + "\n" + "b",
      std::string(257, 'a') + "\n\n", std::string(1000, '\n'),
      std::string(3000, 'x')};
  testing_support::Random random;
  for (int i = 0; i < 20; ++i) {
    std::string text;
    while (text.size() < 5000) {
      const std::uint32_t shape = random.below(4);
      const std::uint32_t length = shape == 0   ? 0
                                   : shape == 1 ? random.below(8)
                                   : shape == 2 ? random.below(300)
                                                : 250 + random.below(12);
      text += std::string(length, 'w') + "\n";
    }
    if (random.chance(50)) {
      text.pop_back();
    }
    texts.push_back(std::move(text));
  }
  for (const std::string& text : texts) {
    const lexer::LineIndex lines(text);
    std::size_t differences = 0;
    for (std::size_t offset = 0; offset <= text.size(); ++offset) {
      if (lines.PlaceOf(offset) != lexer::PlaceOf(text, offset)) {
        ADD_FAILURE() << "offset " << offset << " of " << text.size();
        if (++differences == 5) {
          break;
        }
      }
    }
    EXPECT_EQ(lines.LineCount(), lexer::PlaceOf(text, text.size()).line);
  }
}

TEST(LineIndex, CountsTheLinesAndWhereEachStarts) {
  const lexer::LineIndex lines("ab\n\ncd\n");
  EXPECT_EQ(lines.LineCount(), 4U);
  const std::vector<std::size_t> starts = {
      lines.LineStart(1), lines.LineStart(2), lines.LineStart(3),
      lines.LineStart(4)};
  EXPECT_EQ(starts, (std::vector<std::size_t>{0, 3, 4, 7}));
  EXPECT_EQ(lexer::LineIndex().LineCount(), 1U);
  EXPECT_EQ(lexer::LineIndex().PlaceOf(0), (lexer::Place{1, 1}));
  // It keeps no view of the text: it outlives it.
  lexer::LineIndex kept;
  {
    const std::string text = "x\ny";
    kept = lexer::LineIndex(text);
  }
  EXPECT_EQ(kept.PlaceOf(3), (lexer::Place{2, 2}));
}

// The end of each line, the last one's at the text's end: a line's bytes
// without its line feed lie from its start to its end.
TEST(LineIndex, EndsEachLineAtItsLineFeedAndTheLastAtTheTextsEnd) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  for (const Case& c : std::vector<Case>{{"", {""}},
                                         {"ab", {"ab"}},
                                         {"ab\n", {"ab", ""}},
                                         {"ab\n\ncd", {"ab", "", "cd"}},
                                         {"\n\n", {"", "", ""}},
                                         {"a\r\nb", {"a\r", "b"}}}) {
    const lexer::LineIndex index(c.text);
    std::vector<std::string> lines;
    for (std::size_t line = 1; line <= index.LineCount(); ++line) {
      lines.push_back(c.text.substr(
          index.LineStart(line), index.LineEnd(line) - index.LineStart(line)));
    }
    EXPECT_EQ(lines, c.lines) << reference::Escaped(c.text);
    EXPECT_EQ(index.LineEnd(index.LineCount()), c.text.size());
  }
}

// Reset points one lexer at text after text: each lexed as a lexer made
// from it lexes it, whatever the lexer stood on and whichever way it read
// its text before, and with no allocation once its storage holds the
// longest text copied.
TEST(Lexer, ResetLexesEachTextAsANewLexerWould) {
  const std::vector<std::string> texts = {
      "let x = 5;",           "",    std::string(100, 'w') + " == 1",
      std::string("a\0b", 3), "  }", "fn(a, b) { a + b; }"};
  lexer::Lexer lexer;
  for (std::size_t first = 0; first < texts.size(); ++first) {
    for (const std::string& text : texts) {
      for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(reference::Escaped(text.substr(0, 12)) +
                     (inPlace ? " in place" : " copied"));
        static_cast<void>(lexer.NextLexeme());  // somewhere in the last text
        if (inPlace) {
          lexer.Reset(std::in_place, text);
          EXPECT_EQ(lexer.Text().data(), text.data());
          EXPECT_EQ(lexer.input(), "");
        } else {
          lexer.Reset(text);
          EXPECT_EQ(lexer.input(), text);
          EXPECT_EQ(lexer.Text().data(), lexer.input().data());
        }
        expectToLexAs(lexer, inPlace ? lexer::Lexer(std::in_place, text)
                                     : lexer::Lexer(text));
      }
    }
    lexer.Reset(texts[first]);
  }
  lexer.Reset(std::string(200, 'x'));
  const std::size_t before = testing_support::AllocationsMade();
  for (const std::string& text : texts) {
    lexer.Reset(text);
    while (!lexer.NextLexeme().end) {
    }
  }
  EXPECT_EQ(testing_support::AllocationsMade(), before);
}

// A lexer reset in place to a view of its own text, which clearing its
// text would overwrite, reads a copy of it instead.
TEST(Lexer, ResetInPlaceToAViewOfItsOwnTextCopiesIt) {
  lexer::Lexer lexer("let x = 5; let y = 6;");
  const std::string_view second = lexer.Text().substr(11);
  lexer.Reset(std::in_place, second);
  EXPECT_EQ(lexer.Text(), "let y = 6;");
  expectToLexAs(lexer, lexer::Lexer("let y = 6;"));
}

// A lexer in place owns no text: TakeInput gives nothing back and leaves
// it a default one, its caller's bytes untouched.
TEST(Lexer, InPlaceHandsNoTextBack) {
  const std::string text = "let x";
  lexer::Lexer lexer(std::in_place, text);
  static_cast<void>(lexer.NextLexeme());
  EXPECT_EQ(lexer.TakeInput(), "");
  EXPECT_EQ(recordOf(lexer), recordOf(lexer::Lexer()));
  EXPECT_EQ(text, "let x");
}

// The places of a lexer in place come from Text(), its text; input() is
// the text it owns, which it has none of.
TEST(Lexer, InPlacePlacesComeFromItsText) {
  const std::string text = "let x = 5;\n  y == 6";
  lexer::Lexer lexer(std::in_place, text);
  const lexer::LineIndex lines(lexer.Text());
  std::vector<lexer::Place> places;
  for (lexer::Lexeme l = lexer.NextLexeme(); !l.end; l = lexer.NextLexeme()) {
    places.push_back(lines.PlaceOf(l.offset));
  }
  EXPECT_EQ(
      places,
      (std::vector<lexer::Place>{
          {1, 1}, {1, 5}, {1, 7}, {1, 9}, {1, 10}, {2, 3}, {2, 5}, {2, 8}}));
  EXPECT_TRUE(lexer.input().empty());
}

// A temporary string in place would be freed before the lexer reads it, so
// no lexer or range is made of one; a string that lives on, a view and a
// literal are read in place.
static_assert(
    !std::is_constructible_v<lexer::Lexer, std::in_place_t, std::string>);
static_assert(
    !std::is_constructible_v<lexer::Lexer, std::in_place_t, const std::string>);
static_assert(
    !std::is_constructible_v<lexer::Lexemes, std::in_place_t, std::string>);
static_assert(
    std::is_constructible_v<lexer::Lexer, std::in_place_t, std::string&>);
static_assert(
    std::is_constructible_v<lexer::Lexer, std::in_place_t, const std::string&>);
static_assert(
    std::is_constructible_v<lexer::Lexer, std::in_place_t, std::string_view>);
static_assert(
    std::is_constructible_v<lexer::Lexer, std::in_place_t, const char (&)[4]>);
static_assert(
    std::is_constructible_v<lexer::Lexemes, std::in_place_t, std::string&>);

// A range is a handle: one pointer, however large its lexer.
static_assert(sizeof(lexer::Lexemes) == sizeof(void*));

// What making a range allocates, as its header says: its lexer, and
// storage of its own for a text that it copies or takes over and that is
// short enough to live inside a std::string object; nothing more for a
// text in place.
TEST(Lexemes, AllocatesItsLexerAndAShortTextsStorage) {
  // Each range is kept until the end, so that no compiler may leave out
  // an allocation whose object it sees destroyed at once.
  std::vector<lexer::Lexemes> kept;
  kept.reserve(8);
  const auto allocations = [&kept](const auto& make) {
    const std::size_t before = testing_support::AllocationsMade();
    kept.push_back(make());
    return testing_support::AllocationsMade() - before;
  };
  const std::string shortText = "let x";
  const std::string longText(100, 'w');
  const std::string_view shortView = shortText;
  const std::string_view longView = longText;
  EXPECT_EQ(allocations([&] { return lexer::Lexemes(shortText.c_str()); }), 2U);
  EXPECT_EQ(allocations([&] { return lexer::Lexemes(shortView); }), 2U);
  EXPECT_EQ(allocations([&] { return lexer::Lexemes(longView); }), 2U);
  std::string taken = longText;
  EXPECT_EQ(allocations([&] { return lexer::Lexemes(std::move(taken)); }), 1U);
  EXPECT_EQ(
      allocations([&] { return lexer::Lexemes(std::in_place, shortText); }),
      1U);
  EXPECT_EQ(kept.back().Text().data(), shortText.data());
}

}  // namespace
}  // namespace vor
