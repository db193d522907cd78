#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <vor/token/ostream.hpp>
#include <vor/token/token.hpp>

#if defined(__cpp_lib_format)
#include <format>
#endif

namespace vor {
namespace {

// The seven words and their kinds, in the order of definition, by every
// way a map is read.
TEST(Keywords, HoldsExactlyTheSevenReservedWords) {
  const std::vector<std::pair<std::string_view, std::string_view>> expected = {
      {"fn", "FUNCTION"}, {"let", "LET"},       {"if", "IF"},
      {"else", "ELSE"},   {"return", "RETURN"}, {"true", "TRUE"},
      {"false", "FALSE"}};
  std::vector<std::pair<std::string_view, std::string_view>> iterated;
  for (const auto& [word, type] : token::Keywords) {
    iterated.emplace_back(word, type);
  }
  EXPECT_EQ(iterated, expected);
  EXPECT_EQ(token::Keywords.size(), 7U);
  for (const auto& [word, type] : expected) {
    const auto entry = token::Keywords.find(word);
    ASSERT_NE(entry, token::Keywords.end()) << word;
    EXPECT_EQ(entry->first, word);
    EXPECT_EQ(entry->second, type);
    EXPECT_EQ(token::Keywords.at(word), type);
    EXPECT_EQ(token::Keywords.count(word), 1U);
  }
  EXPECT_EQ(token::Keywords.find("Let"), token::Keywords.end());
  EXPECT_EQ(token::Keywords.count("function"), 0U);
  EXPECT_THROW(static_cast<void>(token::Keywords.at("iffy")),
               std::out_of_range);
}

// The table is a constant: a static initialiser in any translation unit
// may read it, however the units are ordered.
static_assert(token::Keywords.size() == 7);
static_assert(token::Keywords.at("fn") == token::kFunction);
static_assert(token::Keywords.find("lets") == token::Keywords.end());

// The lookup is constexpr: a parser may classify words at compile time.
static_assert(token::LookupKeyword("return") == token::kReturn);
static_assert(!token::LookupKeyword("returns").has_value());

TEST(Keywords, LookupMatchesWholeWordsExactly) {
  EXPECT_EQ(token::LookupKeyword("fn"), token::kFunction);
  EXPECT_EQ(token::LookupKeyword("return"), token::kReturn);
  for (const std::string_view word :
       {"function", "Let", "LET", "True", "iffy", "return_x", "", "f"}) {
    EXPECT_FALSE(token::LookupKeyword(word).has_value()) << word;
  }
}

// LookupKeyword gives, for every word near a reserved one, what a plain
// search of kKeywordList gives: every first byte with every length up to
// two past the longest reserved word, the word of that byte repeated, and
// each reserved word of that length with its first byte replaced. Checked
// at compile time, where a read outside a word would not be a constant
// expression either. (In parts, each within the compiler's budget of
// steps.)
constexpr std::optional<token::TokenType> plainLookup(std::string_view word) {
  for (const token::Keyword& keyword : token::kKeywordList) {
    if (keyword.text == word) {
      return token::TypeOf(keyword.kind);
    }
  }
  return std::nullopt;
}

constexpr bool lookupAgreesForFirstBytes(int from, int to) {
  constexpr std::size_t kLongest = 6;  // "return"
  bool agrees = true;
  for (int first = from; first < to; ++first) {
    for (std::size_t length = 1; length <= kLongest + 2; ++length) {
      std::array<char, kLongest + 2> repeated{};
      for (char& byte : repeated) {
        byte = static_cast<char>(first);
      }
      const std::string_view word(repeated.data(), length);
      agrees = agrees && token::LookupKeyword(word) == plainLookup(word);
      for (const token::Keyword& keyword : token::kKeywordList) {
        if (keyword.text.size() == length) {
          std::array<char, kLongest + 2> replaced{};
          for (std::size_t i = 0; i < length; ++i) {
            replaced[i] = i == 0 ? static_cast<char>(first) : keyword.text[i];
          }
          const std::string_view near(replaced.data(), length);
          agrees = agrees && token::LookupKeyword(near) == plainLookup(near);
        }
      }
    }
  }
  return agrees;
}
static_assert(lookupAgreesForFirstBytes(0, 64));
static_assert(lookupAgreesForFirstBytes(64, 128));
static_assert(lookupAgreesForFirstBytes(128, 192));
static_assert(lookupAgreesForFirstBytes(192, 256));

// kTypes lists each of the language's 27 kinds once.
TEST(Types, ListsEveryKindOnce) {
  const std::set<std::string_view> expected = {
      "ILLEGAL", "EOF", "IDENT", "INT",    "=",    "==",   "!",
      "!=",      "+",   "-",     "*",      "/",    "<",    ">",
      ",",       ";",   "(",     ")",      "{",    "}",    "FUNCTION",
      "LET",     "IF",  "ELSE",  "RETURN", "TRUE", "FALSE"};
  const std::set<std::string_view> listed(token::kTypes.begin(),
                                          token::kTypes.end());
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(listed.size(), token::kTypes.size());
}

// The compile-time check of the kinds' table must refuse every wrong
// table, not only one whose fault sits in the last pair it compares: a
// type missing anywhere, or two kinds sharing a type wherever they stand.
TEST(Types, TheTablesCheckRefusesAMissingOrSharedTypeAnywhere) {
  using Types = std::array<token::TokenType, token::kKindCount>;
  constexpr std::size_t last = token::kKindCount - 1;
  struct Fault {
    const char* what;
    std::size_t at;
    std::optional<std::size_t> copyOf;  // empty: the type is left out
  };
  const std::vector<Fault> faults = {
      {"the first type missing", 0, std::nullopt},
      {"a middle type missing", 13, std::nullopt},
      {"the last type missing", last, std::nullopt},
      {"the first two alike", 1, 0},
      {"the first and the last alike", last, 0},
      {"two middle ones alike", 20, 5},
      {"the last two alike", last, last - 1},
  };
  static_assert(token::detail::eachKindHasItsOwnType(token::kTypes));
  for (const Fault& fault : faults) {
    Types types = token::kTypes;
    types[fault.at] =
        fault.copyOf.has_value() ? types[*fault.copyOf] : token::TokenType();
    EXPECT_FALSE(token::detail::eachKindHasItsOwnType(types)) << fault.what;
  }
}

// Types are compared by their text, not by where the text lives, and two
// tokens are equal only when their literals are too: every comparison of
// tokens in these tests leans on both.
TEST(Token, ComparesTypesByContentAndLiteralsByBytes) {
  const std::string text = "IDENT";
  EXPECT_EQ((token::Token{text, "x"}), (token::Token{token::kIdent, "x"}));
  EXPECT_NE((token::Token{token::kInt, "x"}),
            (token::Token{token::kIdent, "x"}));
  EXPECT_NE((token::Token{token::kIdent, "x"}),
            (token::Token{token::kIdent, "y"}));
  EXPECT_NE((token::Token{token::kIdent, "x"}),
            (token::Token{token::kIdent, "xx"}));
  EXPECT_NE((token::Token{token::kEndOfFile, ""}),
            (token::Token{token::kEndOfFile, std::string(1, '\0')}));
}

// Each Kind by name against the type string of the same name, written out
// here rather than derived from kTypes, so that a Kind out of its place
// fails.
struct NamedKind {
  token::Kind kind;
  std::string_view type;
};

constexpr std::array<NamedKind, 27> kNamedKinds = {{
    {token::Kind::kIllegal, "ILLEGAL"},
    {token::Kind::kEndOfFile, "EOF"},
    {token::Kind::kIdent, "IDENT"},
    {token::Kind::kInt, "INT"},
    {token::Kind::kAssign, "="},
    {token::Kind::kEqual, "=="},
    {token::Kind::kBang, "!"},
    {token::Kind::kNotEqual, "!="},
    {token::Kind::kPlus, "+"},
    {token::Kind::kMinus, "-"},
    {token::Kind::kAsterisk, "*"},
    {token::Kind::kSlash, "/"},
    {token::Kind::kLess, "<"},
    {token::Kind::kGreater, ">"},
    {token::Kind::kComma, ","},
    {token::Kind::kSemicolon, ";"},
    {token::Kind::kLeftParen, "("},
    {token::Kind::kRightParen, ")"},
    {token::Kind::kLeftBrace, "{"},
    {token::Kind::kRightBrace, "}"},
    {token::Kind::kFunction, "FUNCTION"},
    {token::Kind::kLet, "LET"},
    {token::Kind::kIf, "IF"},
    {token::Kind::kElse, "ELSE"},
    {token::Kind::kReturn, "RETURN"},
    {token::Kind::kTrue, "TRUE"},
    {token::Kind::kFalse, "FALSE"},
}};

constexpr bool kindsMatchTheirTypes() {
  bool match = token::kKindCount == kNamedKinds.size();
  for (std::size_t i = 0; i < kNamedKinds.size(); ++i) {
    const NamedKind& named = kNamedKinds[i];
    match = match && static_cast<std::size_t>(named.kind) == i &&
            token::TypeOf(named.kind) == named.type &&
            token::KindOf(named.type) == named.kind &&
            token::kTypes[i] == named.type;
  }
  return match;
}
static_assert(kindsMatchTheirTypes());
static_assert(
    std::is_same_v<std::underlying_type_t<token::Kind>, std::uint8_t>);

TEST(Kinds, NameNothingButTheTypeStrings) {
  for (const std::string_view notAKind :
       {"fn", "let", "function", "Ident", "ident", "", "EOF ",
        "=== ", "<=", "[", "STRING"}) {
    EXPECT_FALSE(token::KindOf(notAKind).has_value()) << notAKind;
  }
  EXPECT_EQ(token::KindOf("FUNCTION"), token::Kind::kFunction);
  // Compared by text, not by where the text lives.
  const std::string let = "LET";
  EXPECT_EQ(token::KindOf(let), token::Kind::kLet);
}

// A kind indexes a table of kKindCount entries, as a parser's precedence
// table does: each kind's own entry, and every entry reached by one kind.
TEST(Kinds, IndexATableOfEveryKind) {
  std::array<token::TokenType, token::kKindCount> byKind{};
  for (const NamedKind& named : kNamedKinds) {
    byKind[static_cast<std::size_t>(named.kind)] = named.type;
  }
  for (const NamedKind& named : kNamedKinds) {
    EXPECT_EQ(byKind[static_cast<std::size_t>(*token::KindOf(named.type))],
              named.type);
  }
  for (const token::TokenType type : byKind) {
    EXPECT_FALSE(type.empty()) << "an entry that no kind reaches";
  }
}

// The text that makes each kind, written out: a keyword's word, an
// operator's bytes, and nothing for the kinds whose text varies.
TEST(Kinds, AreSpelledAsTheTextThatMakesThem) {
  const std::vector<std::pair<token::Kind, std::string_view>> spellings = {
      {token::Kind::kIllegal, ""},      {token::Kind::kEndOfFile, ""},
      {token::Kind::kIdent, ""},        {token::Kind::kInt, ""},
      {token::Kind::kAssign, "="},      {token::Kind::kEqual, "=="},
      {token::Kind::kBang, "!"},        {token::Kind::kNotEqual, "!="},
      {token::Kind::kPlus, "+"},        {token::Kind::kMinus, "-"},
      {token::Kind::kAsterisk, "*"},    {token::Kind::kSlash, "/"},
      {token::Kind::kLess, "<"},        {token::Kind::kGreater, ">"},
      {token::Kind::kComma, ","},       {token::Kind::kSemicolon, ";"},
      {token::Kind::kLeftParen, "("},   {token::Kind::kRightParen, ")"},
      {token::Kind::kLeftBrace, "{"},   {token::Kind::kRightBrace, "}"},
      {token::Kind::kFunction, "fn"},   {token::Kind::kLet, "let"},
      {token::Kind::kIf, "if"},         {token::Kind::kElse, "else"},
      {token::Kind::kReturn, "return"}, {token::Kind::kTrue, "true"},
      {token::Kind::kFalse, "false"}};
  ASSERT_EQ(spellings.size(), token::kKindCount);
  for (const auto& [kind, spelling] : spellings) {
    EXPECT_EQ(token::SpellingOf(kind), spelling) << token::TypeOf(kind);
  }
}
static_assert(token::SpellingOf(token::Kind::kRightParen) == ")");
static_assert(token::SpellingOf(token::Kind::kFunction) == "fn");

// Every way a map is read, over the seven words and their near misses:
// the members must agree with each other and with the list of record.
TEST(Keywords, AnswerEveryReadingAlikeForWordsAndNearMisses) {
  std::vector<std::string> words;
  for (const token::Keyword& keyword : token::kKeywordList) {
    const std::string text(keyword.text);
    words.push_back(text);
    words.push_back(text + "s");
    words.push_back(text.substr(1));
    words.push_back(text.substr(0, text.size() - 1));
    std::string upper = text;
    upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
    words.push_back(upper);
  }
  words.emplace_back("");
  words.emplace_back("function");
  for (const std::string& word : words) {
    std::optional<std::string_view> expected;
    for (const token::Keyword& keyword : token::kKeywordList) {
      if (keyword.text == word) {
        expected = token::TypeOf(keyword.kind);
      }
    }
    const bool reserved = expected.has_value();
    EXPECT_EQ(token::Keywords.contains(word), reserved) << word;
    EXPECT_EQ(token::Keywords.count(word), reserved ? 1U : 0U) << word;
    const auto entry = token::Keywords.find(word);
    EXPECT_EQ(entry != token::Keywords.end(), reserved) << word;
    if (reserved) {
      EXPECT_EQ(entry->first, word);
      EXPECT_EQ(entry->second, *expected);
      EXPECT_EQ(token::Keywords.at(word), *expected);
    } else {
      EXPECT_THROW(static_cast<void>(token::Keywords.at(word)),
                   std::out_of_range)
          << word;
    }
    EXPECT_EQ(token::LookupKeyword(word), expected) << word;
  }
  EXPECT_FALSE(token::Keywords.empty());
}
static_assert(token::Keywords.contains("else"));
static_assert(!token::Keywords.contains("Else"));

// A token prints as the program prints it, its bytes as they are.
TEST(Token, PrintsAsTheProgramsTokenLines) {
  const std::vector<std::pair<token::Token, std::string>> cases = {
      {{token::kLet, "let"}, "{Type:LET Literal:let}"},
      {{token::kEndOfFile, ""}, "{Type:EOF Literal:}"},
      {{token::kIllegal, "\xc3\xa9"}, "{Type:ILLEGAL Literal:\xc3\xa9}"},
      {{token::kIllegal, std::string("\x01", 1)},
       "{Type:ILLEGAL Literal:\x01}"},
      {{token::kNotEqual, "!="}, "{Type:!= Literal:!=}"}};
  for (const auto& [tok, expected] : cases) {
    std::ostringstream out;
    out << tok;  // found by argument-dependent lookup
    EXPECT_EQ(out.str(), expected);
#if defined(__cpp_lib_format)
    EXPECT_EQ(std::format("{}", tok), expected);
#endif
  }
}

}  // namespace
}  // namespace vor
