// The login name of a user, from the system's account database.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "sys/system_calls.hpp"

namespace vor::sys {

// The lookup's buffer never grows past this, however large an entry claims
// to be.
inline constexpr std::size_t kMaxAccountBufferBytes = 1048576;

// How the lookup ended.
enum class LookupOutcome {
  kFound,               // `name` holds the login name
  kNoEntry,             // the database has no entry for the user id
  kBufferLimitReached,  // the entry does not fit in kMaxAccountBufferBytes
  kFailed,              // the lookup call failed with `error`
};

struct LoginName {
  LookupOutcome outcome = LookupOutcome::kFound;
  std::string name;
  int error = 0;
};

// Looks up the account entry of `uid` through getpwuid_r. The buffer
// starts at the size the system suggests: 1 KiB when it suggests none
// (-1), and kMaxAccountBufferBytes when the suggestion makes no sense (0 or
// less, or more than that). It doubles while the entry does not fit, up to
// kMaxAccountBufferBytes, and is released before this returns.
LoginName LookupLoginName(uid_t uid, const SystemCalls& calls);

}  // namespace vor::sys
