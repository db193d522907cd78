// Printing a token as the vor program prints it: {Type:LET Literal:let}.
// A header of its own, so that the lexer's users who print nothing do not
// pay for <ostream>. As the other headers, it is the reference of what it
// declares; docs/library.md is the guide.
#pragma once

#if __cplusplus < 202002L
#error "vor's headers need C++20 or later: compile with -std=c++20"
#else

#include <ostream>
#include <version>

#include "vor/token/token.hpp"

#if defined(__cpp_lib_format)
#include <format>
#endif

namespace vor::token {

// Writes `tok` as {Type:X Literal:Y}, each field's bytes as they are, with
// no line end: the program's token line without its LF.
inline std::ostream& operator<<(std::ostream& out, const Token& tok) {
  return out << detail::kTokenOpen << tok.Type << detail::kTokenMiddle
             << tok.Literal << detail::kTokenClose;
}

}  // namespace vor::token

#if defined(__cpp_lib_format)
// std::format("{}", tok) writes what operator<< writes. Only a bare {} is
// accepted: parse() consumes nothing, so any option after the colon is
// refused as an invalid format string.
template <>
struct std::formatter<vor::token::Token, char> {
  constexpr auto parse(std::format_parse_context& context) {
    return context.begin();
  }
  template <typename Context>
  auto format(const vor::token::Token& tok, Context& context) const {
    using namespace vor::token::detail;
    return std::format_to(context.out(), "{}{}{}{}{}", kTokenOpen, tok.Type,
                          kTokenMiddle, tok.Literal, kTokenClose);
  }
};
#endif

#endif  // C++20
