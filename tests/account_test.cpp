#include "vor/sys/account.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "allocation_counter.hpp"
#include "fake_accounts.hpp"

namespace {

using testing_support::FakeAccounts;

TEST(LookupLoginName, FindsTheNameOfTheEntry) {
  FakeAccounts fake;
  const sys::LoginName login = sys::LookupLoginName(1000, fake.calls());
  EXPECT_TRUE(login.found);
  EXPECT_EQ(login.name, "guest");
  EXPECT_EQ(fake.sizes, std::vector<std::size_t>{1024});
}

struct SizingCase {
  long suggested;
  std::size_t entryBytes;
  std::vector<std::size_t> sizes{};
  bool found;
};

void PrintTo(const SizingCase& c, std::ostream* os) {
  *os << "hint " << c.suggested << ", entry " << c.entryBytes;
}

class BufferSizing : public testing::TestWithParam<SizingCase> {};

// The first size follows the system's hint (1 KiB with no hint, the cap for a
// senseless one); ERANGE doubles it, up to 1 MiB and never beyond.
TEST_P(BufferSizing, DoublesFromTheSuggestedSizeUpToTheCap) {
  FakeAccounts fake{.suggested = GetParam().suggested,
                    .entryBytes = GetParam().entryBytes};
  const sys::LoginName login = sys::LookupLoginName(1000, fake.calls());
  EXPECT_EQ(fake.sizes, GetParam().sizes);
  EXPECT_EQ(login.found, GetParam().found);
  if (!login.found) {
    EXPECT_EQ(
        login.error,
        "user: lookup userid 1000: internal buffer exceeds 1048576 bytes");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hints, BufferSizing,
    testing::Values(
        SizingCase{-1, 3000, {1024, 2048, 4096}, true},
        SizingCase{0, 10, {1048576}, true}, SizingCase{-7, 10, {1048576}, true},
        SizingCase{2000000, 10, {1048576}, true},
        SizingCase{1048576, 1048577, {1048576}, false},
        SizingCase{262144, 1048576, {262144, 524288, 1048576}, true},
        SizingCase{262144, 1048577, {262144, 524288, 1048576}, false}));

TEST(LookupLoginName, ReportsAnUnknownUserId) {
  FakeAccounts fake{.hasEntry = false};
  const sys::LoginName login = sys::LookupLoginName(4242, fake.calls());
  EXPECT_FALSE(login.found);
  EXPECT_EQ(login.error, "user: unknown userid 4242");
}

TEST(LookupLoginName, DescribesTheErrorNumberMidSentence) {
  const std::vector<std::pair<int, std::string>> cases = {
      {EACCES, "user: lookup userid 1000: permission denied"},
      {EIO, "user: lookup userid 1000: input/output error"},
      {EMFILE, "user: lookup userid 1000: too many open files"},
      // A description that opens with an acronym keeps its capitals.
      {73, "user: lookup userid 1000: RFS specific error"},
      {4242, "user: lookup userid 1000: errno 4242"}};
  for (const auto& [error, message] : cases) {
    FakeAccounts fake{.failWith = error};
    const sys::LoginName login = sys::LookupLoginName(1000, fake.calls());
    EXPECT_FALSE(login.found);
    EXPECT_EQ(login.error, message);
  }
}

// Whatever the outcome, the lookup's buffer is gone once it returns.
TEST(LookupLoginName, ReleasesItsBufferOnEveryOutcome) {
  const std::vector<FakeAccounts> outcomes = {
      {},
      {.hasEntry = false},
      {.failWith = EIO},
      {.entryBytes = 2048},
      {.suggested = 1048576, .entryBytes = 1048577}};
  for (FakeAccounts fake : outcomes) {
    fake.sizes.reserve(32);
    const sys::AccountCalls calls = fake.calls();
    const std::size_t before = testing_support::LiveAllocations();
    { const sys::LoginName login = sys::LookupLoginName(1000, calls); }
    EXPECT_EQ(testing_support::LiveAllocations(), before);
  }
}

}  // namespace
