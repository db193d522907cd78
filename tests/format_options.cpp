// Compiled twice by format_options.cmake: with FORMAT "{}", which the
// formatter of a Token takes, and with FORMAT "{:>30}", which it refuses.
#include <format>
#include <string>

#include <vor/token/ostream.hpp>

int main() {
  const vor::token::Token tok{vor::token::kLet, "let"};
  return static_cast<int>(std::format(FORMAT, tok).size());
}
