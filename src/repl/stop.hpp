// Why the loop stopped. One answer travels from the line reader through the
// loop to the entry, which alone turns it into a message and an exit status.
#pragma once

namespace vor::repl {

enum class StopReason {
  kEndOfInput,   // the whole input was read and every output written
  kLineTooLong,  // a line exceeded the reader's limit; the rest is unread
  kReadFailed,   // reading failed; every line received before was handled
  kWriteFailed,  // a write to standard output failed; nothing after it ran
};

struct Stop {
  StopReason reason = StopReason::kEndOfInput;
  int error = 0;  // the errno behind kReadFailed and kWriteFailed

  friend bool operator==(const Stop&, const Stop&) = default;
};

}  // namespace vor::repl
