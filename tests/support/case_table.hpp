// What every table of named test cases shares. A case type with a `name`
// prints as that name in a failure, once its test file says
//
//   using testing_support::PrintTo;
//
// in the namespace of the case (a using-declaration there is found by
// argument-dependent lookup), and a suite instantiated with
// testing_support::kCaseName names each test after its case.
#pragma once

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

namespace vor::testing_support {

template <typename Case>
concept NamedCase = requires(const Case& c) {
  { c.name } -> std::convertible_to<std::string_view>;
};

// More constrained than GoogleTest's own PrintTo, so chosen over it.
template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for a table of named
// cases.
inline constexpr auto kCaseName = [](const auto& info) {
  return std::string(info.param.name);
};

}  // namespace vor::testing_support
