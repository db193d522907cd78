// A lexer in place reads the caller's bytes where they lie. These tests put
// the text's last byte just before a page that may not be read at all, so
// that any read past it stops the test (under AddressSanitizer too), and
// compare every call with the reference.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <vor/lexer/lexer.hpp>

#include "support/lexer_comparison.hpp"

namespace vor {
namespace {

// A copy of some bytes whose last one lies just before a page mapped with
// no access.
class GuardedBytes {
 public:
  explicit GuardedBytes(std::string_view bytes)
      : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))),
        mapped_((bytes.size() + page_ - 1) / page_ * page_ + page_) {
    void* const mapping = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
      throw std::runtime_error("mmap failed");
    }
    start_ = static_cast<char*>(mapping);
    char* const guard = start_ + mapped_ - page_;
    if (mprotect(guard, page_, PROT_NONE) != 0) {
      throw std::runtime_error("mprotect failed");
    }
    bytes_ = guard - bytes.size();
    std::memcpy(bytes_, bytes.data(), bytes.size());
    size_ = bytes.size();
  }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;
  ~GuardedBytes() { munmap(start_, mapped_); }

  [[nodiscard]] std::string_view view() const { return {bytes_, size_}; }

 private:
  std::size_t page_;
  std::size_t mapped_;
  char* start_ = nullptr;
  char* bytes_ = nullptr;
  std::size_t size_ = 0;
};

// Every kind of byte a text can end on, and runs long enough to cross
// blocks: a prefix of it ends on each of them.
std::string sampleText() {
  std::string text =
      "let five = 5;\nlet add = fn(x, y) { x + y; };\r\n"
      "if (!(a != b) == c) { return true; } else { return false; }\n"
      "\tlongIdentifierThatRunsOnAndOnPastOneBlockOfTheScanner_ = "
      "123456789012345678901234567890;\n";
  text += "?@\x01\x7F\x80\xC3\xA9\xFF";
  text += std::string(1, '\0');
  text += "a==b!x=!==y";
  return text + text;
}

TEST(InPlaceLexer, ReadsNoBytePastTheBufferWholeOrCutAtAnyLength) {
  const std::string text = sampleText();
  for (std::size_t length = 0; length <= text.size(); ++length) {
    const std::string cut = text.substr(0, length);
    const GuardedBytes guarded(cut);
    ASSERT_EQ(testing_support::FirstLexerDifference(cut, guarded.view()),
              std::nullopt)
        << "cut at " << length;
  }
}

TEST(InPlaceLexer, ItsViewsPointIntoTheCallersBufferHoweverItIsMoved) {
  const GuardedBytes guarded(sampleText());
  const std::string_view bytes = guarded.view();
  lexer::Lexer original(std::in_place, bytes);
  EXPECT_EQ(original.Text().data(), bytes.data());
  EXPECT_TRUE(original.input().empty());
  const lexer::Lexeme first = original.NextLexeme();

  // Copies and moves, one of them in a growing vector, each going on from
  // where the original stood.
  std::vector<lexer::Lexer> lexers;
  for (int i = 0; i < 20; ++i) {
    lexer::Lexer copy(original);
    lexers.push_back(i % 2 == 0 ? copy : std::move(copy));
  }
  lexer::Lexer assigned;
  assigned = lexers.back();
  lexers.push_back(std::move(assigned));
  for (lexer::Lexer& lexer : lexers) {
    EXPECT_EQ(lexer.TextOf(first).data(), bytes.data() + first.offset);
    lexer::Lexer walked = original;
    for (;;) {
      const lexer::Lexeme lexeme = lexer.NextLexeme();
      ASSERT_EQ(lexeme, walked.NextLexeme());
      const std::string_view view = lexer.TextOf(lexeme);
      ASSERT_EQ(view.data(), bytes.data() + lexeme.offset);
      ASSERT_EQ(view, bytes.substr(lexeme.offset, lexeme.size));
      if (lexeme.end) {
        break;
      }
    }
  }
}

}  // namespace
}  // namespace vor
