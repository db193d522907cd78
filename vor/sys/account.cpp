/*
 * Turns a user id into a login name, or into text saying why there is none. LookupLoginName takes
 * a starting buffer size from the system, then repeats the lookup with a doubled buffer as long as
 * the answer is ERANGE. Both system calls go through the AccountCalls it is given.
 */
#include "vor/sys/account.hpp"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "vor/sys/io.hpp"

namespace sys {
namespace {

std::size_t firstBufferSize(long suggested) {
  if (suggested == -1) {
    return 1024;  // the system sets no bound
  }
  // A start of 0 would stay 0 however often it doubled, so unusable suggestions begin at the cap
  // instead.
  if (suggested <= 0 ||
      static_cast<unsigned long>(suggested) > kMaxAccountBufferBytes) {
    return kMaxAccountBufferBytes;
  }
  return static_cast<std::size_t>(suggested);
}

// The description goes mid-sentence: "Permission denied" becomes
// "permission denied", while one that opens with an acronym keeps it.
std::string inSentence(std::string text) {
  const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
  const auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
  if (text.size() >= 2 && isUpper(text[0]) && isLower(text[1])) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

LoginName lookupFailed(uid_t uid, const std::string& reason) {
  return {
      .found = false,
      .name = {},
      .error = "user: lookup userid " + std::to_string(uid) + ": " + reason};
}

}  // namespace

AccountCalls RealAccountCalls() {
  return {.sysconf = ::sysconf, .getpwuid_r = ::getpwuid_r};
}

uid_t RealUserId() { return getuid(); }

LoginName LookupLoginName(uid_t uid, const AccountCalls& calls) {
  std::size_t size = firstBufferSize(calls.sysconf(_SC_GETPW_R_SIZE_MAX));
  for (;;) {
    std::vector<char> buffer(size);
    passwd entry{};
    passwd* result = nullptr;
    const int error =
        calls.getpwuid_r(uid, &entry, buffer.data(), size, &result);
    if (error == ERANGE) {
      // Tested before doubling, so size never passes the cap: 1024 reaches 1048576 after ten
      // doublings, and ERANGE there ends the lookup.
      if (size * 2 > kMaxAccountBufferBytes) {
        return lookupFailed(uid, "internal buffer exceeds " +
                                     std::to_string(kMaxAccountBufferBytes) +
                                     " bytes");
      }
      size *= 2;
      continue;
    }
    if (error != 0) {
      return lookupFailed(uid, inSentence(ErrorText(error)));
    }
    // No error but a null result means that no entry matches uid.
    if (result == nullptr) {
      return {.found = false,
              .name = {},
              .error = "user: unknown userid " + std::to_string(uid)};
    }
    // pw_name points into buffer, so the name is copied before buffer is destroyed.
    return {.found = true,
            .name = result->pw_name != nullptr ? result->pw_name : "",
            .error = {}};
  }
}

}  // namespace sys
