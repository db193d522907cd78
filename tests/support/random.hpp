// A small deterministic generator (a 64-bit linear congruential one), so
// that the tests and the benchmarks make the same bytes on every run and
// every machine.
#pragma once

#include <cstdint>

namespace vor::testing_support {

class Random {
 public:
  explicit constexpr Random(std::uint64_t seed = 0x853C49E6748FEA9BULL)
      : state_(seed) {}

  // A number from 0 up to, not including, `bound`.
  std::uint32_t below(std::uint32_t bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33) % bound;
  }
  // True `percent` times in a hundred.
  bool chance(std::uint32_t percent) { return below(100) < percent; }

 private:
  std::uint64_t state_;
};

}  // namespace vor::testing_support
