#pragma once

#include <cstdint>

namespace kiblo::gen {

// A small seeded generator: the same seed draws the same shapes on every run and every
// machine, which keeps the generated files byte-identical.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}

  // Uniform in [0, 1).
  double next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<double>((state_ * 2685821657736338717ULL) >> 11) / 9007199254740992.0;
  }
  double between(double low, double high) { return low + (high - low) * next(); }
  int below(int n) { return static_cast<int>(next() * n); }

 private:
  std::uint64_t state_;
};

}  // namespace kiblo::gen
