#include "repl/account.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Plays an account database whose entry for uid 1000 needs `entryBytes` of
// buffer, and records every buffer size it is offered.
struct FakeAccounts {
  long suggested = 1024;
  std::size_t entryBytes = 100;
  int failWith = 0;  // returned instead of looking anything up
  bool hasEntry = true;
  std::vector<std::size_t> sizes{};

  repl::AccountCalls calls() {
    return {.sysconf =
                [this](int name) {
                  EXPECT_EQ(name, _SC_GETPW_R_SIZE_MAX);
                  return suggested;
                },
            .getpwuid_r =
                [this](uid_t uid, passwd* entry, char* buffer, std::size_t size,
                       passwd** result) {
                  sizes.push_back(size);
                  *result = nullptr;
                  if (failWith != 0) {
                    return failWith;
                  }
                  if (size < entryBytes) {
                    return ERANGE;
                  }
                  if (!hasEntry || uid != 1000) {
                    return 0;
                  }
                  std::strcpy(buffer, "guest");
                  entry->pw_name = buffer;
                  *result = entry;
                  return 0;
                }};
  }
};

TEST(LookupLoginName, FindsTheNameOfTheEntry) {
  FakeAccounts fake;
  const repl::LoginName login = repl::LookupLoginName(1000, fake.calls());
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

class BufferSizing : public testing::TestWithParam<SizingCase> {};

// The first size follows the system's hint (1 KiB with no hint, the cap for a
// senseless one); ERANGE doubles it, up to 1 MiB and never beyond.
TEST_P(BufferSizing, DoublesFromTheSuggestedSizeUpToTheCap) {
  FakeAccounts fake{.suggested = GetParam().suggested,
                    .entryBytes = GetParam().entryBytes};
  const repl::LoginName login = repl::LookupLoginName(1000, fake.calls());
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
  const repl::LoginName login = repl::LookupLoginName(4242, fake.calls());
  EXPECT_FALSE(login.found);
  EXPECT_EQ(login.error, "user: unknown userid 4242");
}

TEST(LookupLoginName, ReportsTheErrorNumberInLowerCase) {
  const std::vector<std::pair<int, std::string>> cases = {
      {EACCES, "user: lookup userid 1000: permission denied"},
      {EIO, "user: lookup userid 1000: input/output error"},
      {EMFILE, "user: lookup userid 1000: too many open files"},
      {4242, "user: lookup userid 1000: errno 4242"}};
  for (const auto& [error, message] : cases) {
    FakeAccounts fake{.failWith = error};
    const repl::LoginName login = repl::LookupLoginName(1000, fake.calls());
    EXPECT_FALSE(login.found);
    EXPECT_EQ(login.error, message);
  }
}

}  // namespace
