/*
 * Turns a user id into a login name by calling getpwuid_r with ever larger buffers. The system's
 * hint picks the first size, ERANGE doubles it, and any other answer ends the loop as found,
 * absent or failed. Each attempt has a new buffer.
 */
#include "sys/account.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace vor::sys {
namespace {

std::size_t firstBufferSize(long suggested) {
  if (suggested == -1) {
    return 1024;  // the system sets no bound
  }
  if (suggested <= 0 ||
      static_cast<unsigned long>(suggested) > kMaxAccountBufferBytes) {
    return kMaxAccountBufferBytes;
  }
  return static_cast<std::size_t>(suggested);
}

}  // namespace

LoginName LookupLoginName(uid_t uid, const SystemCalls& calls) {
  std::size_t size = firstBufferSize(calls.sysconf(_SC_GETPW_R_SIZE_MAX));
  for (;;) {
    std::vector<char> buffer(size);
    passwd entry{};
    passwd* result = nullptr;
    const int error =
        calls.getpwuid_r(uid, &entry, buffer.data(), size, &result);
    if (error == ERANGE) {
      // Doubling from 1024 reaches exactly 1048576, which is still tried; a start at 600000 gets
      // one attempt, since 1200000 would pass the cap.
      if (size * 2 > kMaxAccountBufferBytes) {
        return {.outcome = LookupOutcome::kBufferLimitReached,
                .name = {},
                .error = 0};
      }
      size *= 2;
      continue;
    }
    if (error != 0) {
      return {.outcome = LookupOutcome::kFailed, .name = {}, .error = error};
    }
    // getpwuid_r reports a missing entry as success with a null result, so this is tested after
    // the error.
    if (result == nullptr) {
      return {.outcome = LookupOutcome::kNoEntry, .name = {}, .error = 0};
    }
    // The name points into the buffer, so it is copied into the string before the buffer is
    // destroyed; a null name becomes an empty one.
    return {.outcome = LookupOutcome::kFound,
            .name = result->pw_name != nullptr ? result->pw_name : "",
            .error = 0};
  }
}

}  // namespace vor::sys
