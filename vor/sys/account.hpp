// The login name of the user running the program, from the system's account
// database.
#pragma once

#include <pwd.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace sys {

// The lookup's buffer never grows past this, however large an entry claims
// to be.
inline constexpr std::size_t kMaxAccountBufferBytes = 1048576;

// The raw calls the lookup goes through, so that tests can play the account
// database.
struct AccountCalls {
  std::function<long(int name)> sysconf;
  std::function<int(uid_t uid, passwd* entry, char* buffer, std::size_t size,
                    passwd** result)>
      getpwuid_r;
};

AccountCalls RealAccountCalls();

// The real user id of the process, whose login name the program greets.
uid_t RealUserId();

// Either the login name, or the text that says why there is none.
struct LoginName {
  bool found = false;
  std::string name;
  std::string error;
};

// Looks up the account entry of `uid`. The buffer starts at the size the
// system suggests and doubles while the entry does not fit, up to
// kMaxAccountBufferBytes; it is released before this returns.
LoginName LookupLoginName(uid_t uid, const AccountCalls& calls);

}  // namespace sys
