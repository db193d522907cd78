/*
 * Runs the account lookup against a fake system, so that the size hint, the entry's size and the
 * call's error are chosen by each test. The fake records the buffer sizes it is asked to fill,
 * which lets the tests check the path of the growth as well as the outcome. A last test compares
 * the number of live allocations before and after the lookup.
 */
#include "sys/account.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/allocation_counter.hpp"
#include "support/fake_system.hpp"

namespace vor {
namespace {

using sys::LookupOutcome;
using testing_support::FakeSystem;

TEST(LookupLoginName, FindsTheNameOfTheEntry) {
  FakeSystem fake;
  const sys::LoginName login = sys::LookupLoginName(1000, fake.calls());
  EXPECT_EQ(login.outcome, LookupOutcome::kFound);
  EXPECT_EQ(login.name, "guest");
  // One recorded size means the first attempt was enough and nothing was retried.
  EXPECT_EQ(fake.bufferSizes, std::vector<std::size_t>{1024});
}

// One row of the sizing table: the hint and the entry's size go into the fake, and the sizes are
// the buffers expected, in order of the attempts.
struct SizingCase {
  long suggested;
  std::size_t entryBytes;
  std::vector<std::size_t> sizes;
  LookupOutcome outcome;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter; without it
// the struct would be printed as raw bytes.
void PrintTo(const SizingCase& c, std::ostream* os) {
  *os << "hint " << c.suggested << ", entry " << c.entryBytes;
}

class BufferSizing : public testing::TestWithParam<SizingCase> {};

// The first size follows the system's hint (1 KiB with no hint, the cap for a
// senseless one); ERANGE doubles it, up to 1 MiB and never beyond.
TEST_P(BufferSizing, DoublesFromTheSuggestedSizeUpToTheCap) {
  FakeSystem fake{.suggestedBufferBytes = GetParam().suggested,
                  .entryBytes = GetParam().entryBytes};
  const sys::LoginName login = sys::LookupLoginName(1000, fake.calls());
  EXPECT_EQ(fake.bufferSizes, GetParam().sizes);
  EXPECT_EQ(login.outcome, GetParam().outcome);
}

constexpr LookupOutcome kFound = LookupOutcome::kFound;
constexpr LookupOutcome kTooBig = LookupOutcome::kBufferLimitReached;

// With no hint, an entry of 3000 bytes fails at 1024 and 2048 and fits in 4096. The last two rows
// differ by one byte around the cap: 1048576 bytes just fit, 1048577 do not, and no size after the
// cap is tried.
INSTANTIATE_TEST_SUITE_P(
    Hints, BufferSizing,
    testing::Values(SizingCase{.suggested = -1,
                               .entryBytes = 3000,
                               .sizes = {1024, 2048, 4096},
                               .outcome = kFound},
                    SizingCase{.suggested = 0,
                               .entryBytes = 10,
                               .sizes = {1048576},
                               .outcome = kFound},
                    SizingCase{.suggested = -7,
                               .entryBytes = 10,
                               .sizes = {1048576},
                               .outcome = kFound},
                    SizingCase{.suggested = 2000000,
                               .entryBytes = 10,
                               .sizes = {1048576},
                               .outcome = kFound},
                    SizingCase{.suggested = 1048576,
                               .entryBytes = 1048577,
                               .sizes = {1048576},
                               .outcome = kTooBig},
                    SizingCase{.suggested = 262144,
                               .entryBytes = 1048576,
                               .sizes = {262144, 524288, 1048576},
                               .outcome = kFound},
                    SizingCase{.suggested = 262144,
                               .entryBytes = 1048577,
                               .sizes = {262144, 524288, 1048576},
                               .outcome = kTooBig}));

TEST(LookupLoginName, TellsAnUnknownUserIdFromAFailedCall) {
  FakeSystem unknown{.hasEntry = false};
  EXPECT_EQ(sys::LookupLoginName(1000, unknown.calls()).outcome,
            LookupOutcome::kNoEntry);
  // Here the fake keeps its entry, but the lookup asks for another user id.
  FakeSystem other;
  EXPECT_EQ(sys::LookupLoginName(4242, other.calls()).outcome,
            LookupOutcome::kNoEntry);

  FakeSystem denied{.lookupError = EACCES};
  const sys::LoginName login = sys::LookupLoginName(1000, denied.calls());
  EXPECT_EQ(login.outcome, LookupOutcome::kFailed);
  EXPECT_EQ(login.error, EACCES);
}

// Whatever the outcome, the lookup's buffer is gone once it returns.
TEST(LookupLoginName, ReleasesItsBufferOnEveryOutcome) {
  // In order: found at once, no entry, failed call, found after growing from 1024 to 2048, and
  // stopped at the cap.
  const std::vector<FakeSystem> outcomes = {
      {},
      {.hasEntry = false},
      {.lookupError = EIO},
      {.entryBytes = 2048},
      {.suggestedBufferBytes = 1048576, .entryBytes = 1048577}};
  for (FakeSystem fake : outcomes) {
    // Recording a size must not allocate while blocks are being counted, or the fake's own vector
    // would look like a leak.
    fake.bufferSizes.reserve(32);
    const sys::SystemCalls calls = fake.calls();
    // Counted after the calls record is built, so its blocks are in both counts. The inner scope
    // then destroys the result, name included, before the second count.
    const std::size_t before = testing_support::LiveAllocations();
    { const sys::LoginName login = sys::LookupLoginName(1000, calls); }
    EXPECT_EQ(testing_support::LiveAllocations(), before);
  }
}

}  // namespace
}  // namespace vor
