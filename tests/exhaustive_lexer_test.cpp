// Every short text is lexed as the reference lexer lexes it, call by call,
// through NextToken and through NextLexeme, TextOf and TokenOf
// (tests/support/lexer_comparison.hpp). The texts are all of them, not a
// sample, so a fault that shows in some short context fails here in every
// build, with no time budget and no luck.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vor/token/token.hpp>

#include "support/address_sanitizer.hpp"
#include "support/lexer_comparison.hpp"

namespace vor {
namespace {

// Calls `check` with every text of `length` bytes drawn from `alphabet`, in
// order, until it returns false.
template <typename Check>
void forEveryText(std::size_t length, std::string_view alphabet, Check check) {
  std::vector<std::size_t> digits(length, 0);
  std::string text(length, alphabet[0]);
  for (;;) {
    if (!check(text)) {
      return;
    }
    std::size_t at = 0;
    while (at < length && ++digits[at] == alphabet.size()) {
      digits[at] = 0;
      text[at] = alphabet[0];
      ++at;
    }
    if (at == length) {
      return;
    }
    text[at] = alphabet[digits[at]];
  }
}

// Whether the lexer agrees with the reference on `text`; the first
// difference is a failure of the test.
bool agreesWithTheReference(const std::string& text) {
  const std::optional<std::string> difference =
      testing_support::FirstLexerDifference(text);
  if (difference.has_value()) [[unlikely]] {
    ADD_FAILURE() << *difference;
    return false;
  }
  return true;
}

// Checks every text of up to `longest` bytes over `alphabet`.
[[maybe_unused]] void expectAgreementUpTo(std::size_t longest,
                                          std::string_view alphabet) {
  for (std::size_t length = 0; length <= longest; ++length) {
    forEveryText(length, alphabet, agreesWithTheReference);
  }
}

// Under the sanitizers each text costs some twenty times as much, so those
// builds check the texts one byte shorter: up to two bytes of any byte and
// five of the representatives below.
#ifdef VOR_UNDER_ASAN
constexpr std::size_t kShorter = 1;
#else
constexpr std::size_t kShorter = 0;
#endif

std::string everyByte() {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) {
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

// The texts shorter than one read are read a byte at a time, whatever the
// lanes: a build with other lanes (VOR_LEXER_WORD_LANES) skips these two.
#if !defined(VOR_LEXER_WORD_LANES)
// All 16.8 million texts of up to three bytes of any value: every byte in
// every context of two bytes before and after it.
TEST(ExhaustiveLexer, AgreesWithTheReferenceOnEveryShortTextOfAnyBytes) {
  expectAgreementUpTo(3 - kShorter, everyByte());
}
#endif

// A byte of each class and of each edge the lexer draws: letters that make
// the reserved words fn and if and their near misses (fi, iff, fnn), the
// underscore, a digit, the bytes that may begin a two-byte operator, another
// operator, white space, the 0 byte (after which a further call goes on),
// and bytes that begin no token (VT, next to white space; 0x7F, a one-byte
// literal; 0xFF, a two-byte one). All 8.1 million texts of up to six of
// these 14 bytes take words, numbers and operators through runs and their
// ends.
constexpr std::string_view kRepresentatives("fni_9=!; \r\0\v\x7f\xff", 14);

#if !defined(VOR_LEXER_WORD_LANES)
TEST(ExhaustiveLexer,
     AgreesWithTheReferenceOnEveryLongerTextOfRepresentatives) {
  expectAgreementUpTo(6 - kShorter, kRepresentatives);
}
#endif

// The texts above are shorter than the block scanner's shortest read, so
// the lexer reads them a byte at a time. Each of these is also read by the
// block scanner: placed after blanks, at the end of a text as long as one
// read, and across the edge between two blocks, every text of up to two
// bytes of any byte and up to five of the representatives.
TEST(ExhaustiveLexer, AgreesWithTheReferenceOnShortTextsInsideBlocks) {
  const auto inBlocks = [](std::string_view alphabet, std::size_t longest) {
    for (std::size_t length = 1; length <= longest; ++length) {
      forEveryText(length, alphabet, [length](const std::string& text) {
        for (const std::size_t blanks : {lexer::detail::kShortestRead - length,
                                         lexer::detail::kBlockBytes - 2}) {
          if (!agreesWithTheReference(std::string(blanks, ' ') + text)) {
            return false;
          }
        }
        return true;
      });
    }
  };
  inBlocks(everyByte(), 2 - kShorter);
  inBlocks(kRepresentatives, 5 - kShorter);
}

// A token must come out the same wherever it lies against the blocks that
// a scanner may read a text in, and against the text's end. Each text is a
// filler of one kind with one token placed just before, across or just
// after a multiple of eight bytes (where every block of 8 to 64 bytes
// begins), at every length up to four blocks of 64 bytes and one byte.
// === and !== across a boundary pair their first two bytes, so the third
// = stands alone even where the pair was found in the block before.
TEST(ExhaustiveLexer, AgreesWithTheReferenceAcrossEveryBlockBoundary) {
  constexpr std::size_t kWord = 8;
  constexpr std::size_t kLongest = 4 * 64 + 1;
  const std::vector<std::string> fillers = {" ", "a", ";", "9"};
  const std::vector<std::string> placed = {
      "abc",  "return", "123", "\t \n", "==", std::string(1, '\0'),
      "\xC3", "!=",     "=",   "===",   "!=="};
  std::size_t texts = 0;
  for (std::size_t length = 0; length <= kLongest; ++length) {
    for (const std::string& filler : fillers) {
      const std::string background(length, filler[0]);
      ASSERT_EQ(testing_support::FirstLexerDifference(background),
                std::nullopt);
      for (std::size_t boundary = kWord; boundary <= length;
           boundary += kWord) {
        for (const std::string& token : placed) {
          // The token beginning on either of the two bytes before the
          // boundary, at it, and (when longer than two bytes) ending just
          // before it.
          std::vector<std::size_t> places = {boundary - 2, boundary - 1,
                                             boundary};
          if (token.size() > 2) {
            places.push_back(boundary - token.size());
          }
          for (const std::size_t at : places) {
            if (at + token.size() > length) {
              continue;
            }
            std::string text = background;
            text.replace(at, token.size(), token);
            ++texts;
            const std::optional<std::string> difference =
                testing_support::FirstLexerDifference(text);
            ASSERT_EQ(difference, std::nullopt)
                << "filler '" << filler << "', length " << length << ", at "
                << at;
          }
        }
      }
    }
  }
  EXPECT_GT(texts, 10000U);
}

// A reserved word is told from a word that it begins or that begins it by
// every byte of the word, wherever the word lies: inside one block, or
// begun in one and ended in a later one, where it is told apart when it
// ends. Each is every prefix of a reserved word and the whole word with up
// to 17 letters after it, at every offset of three blocks of blanks.
TEST(ExhaustiveLexer, TellsReservedWordsFromTheirPrefixesAndLongerWords) {
  constexpr std::size_t kLength = std::size_t{3} * 64;
  std::vector<std::string> words;
  for (const token::Keyword& keyword : token::kKeywordList) {
    for (std::size_t size = 1; size < keyword.text.size(); ++size) {
      words.emplace_back(keyword.text.substr(0, size));
    }
    for (std::size_t more = 0; more <= 17; ++more) {
      words.push_back(std::string(keyword.text) + std::string(more, 'x'));
    }
  }
  for (const std::string& word : words) {
    for (std::size_t at = 0; at + word.size() <= kLength; ++at) {
      std::string text(kLength, ' ');
      text.replace(at, word.size(), word);
      ASSERT_EQ(testing_support::FirstLexerDifference(text), std::nullopt)
          << "'" << word << "' at " << at;
    }
  }
}

// The lanes that classify a block, each of many bytes at once: 64-bit
// words, which aarch64 and s390x read every block in, and SSE2 registers
// where the compiler has them. Each must mark every byte by its class
// alone, each of the 256 in every place of a block among bytes of every
// class, and mark none past the text's end, where the last lane read is
// the one that ends at the text's last byte.
template <typename Lane>
void expectLanesToMarkEveryByteByItsClass() {
  namespace detail = lexer::detail;
  const auto letter = [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  };
  const auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
  const auto blank = [](unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
  };
  // Bytes of every class and every edge of a range around the one tested.
  const std::string around("\ta\xff\0 _7Z=!@[`{/:\x80\x0b\x7fz0A9", 24);
  std::string block(detail::kBlockBytes, ' ');
  for (std::size_t i = 0; i < block.size(); ++i) {
    block[i] = around[i % around.size()];
  }
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (std::size_t place = 0; place < block.size(); ++place) {
      std::string text = block;
      text[place] = static_cast<char>(byte);
      // The whole block, and the block cut just after the byte (but no
      // shorter than one read).
      for (const std::size_t length :
           {block.size(), std::max(place + 1, detail::kShortestRead)}) {
        const std::string_view view = std::string_view(text).substr(0, length);
        const detail::BlockClasses classes = detail::classify<Lane>(view, 0);
        for (std::size_t i = 0; i < block.size(); ++i) {
          const auto c = static_cast<unsigned char>(text[i]);
          const bool in = i < length;
          const detail::Word bit = detail::Word{1} << i;
          const auto where = [&] {
            return "byte " + std::to_string(byte) + " at " +
                   std::to_string(place) + ", bit " + std::to_string(i) +
                   " of " + std::to_string(length) + " bytes";
          };
          ASSERT_EQ((classes.letters & bit) != 0, in && letter(c)) << where();
          ASSERT_EQ((classes.digits & bit) != 0, in && digit(c)) << where();
          ASSERT_EQ((classes.whitespace & bit) != 0, in && blank(c)) << where();
          ASSERT_EQ((classes.equals & bit) != 0, in && c == '=') << where();
          ASSERT_EQ((classes.bangs & bit) != 0, in && c == '!') << where();
        }
      }
    }
  }
}

TEST(ExhaustiveLexer, WordLanesMarkEveryByteByItsClassInEveryPlace) {
  expectLanesToMarkEveryByteByItsClass<lexer::detail::WordLane>();
}

TEST(ExhaustiveLexer, TheWidestLanesMarkEveryByteByItsClassInEveryPlace) {
  expectLanesToMarkEveryByteByItsClass<lexer::detail::Lane>();
}

}  // namespace
}  // namespace vor
