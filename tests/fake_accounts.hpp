// A scripted account database behind sys::AccountCalls.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "vor/sys/account.hpp"

namespace testing_support {

// Plays an account database whose entry for uid 1000 needs `entryBytes` of
// buffer, and records every buffer size it is offered.
struct FakeAccounts {
  long suggested = 1024;
  std::size_t entryBytes = 100;
  int failWith = 0;  // returned instead of looking anything up
  bool hasEntry = true;
  std::vector<std::size_t> sizes{};

  sys::AccountCalls calls() {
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

}  // namespace testing_support
