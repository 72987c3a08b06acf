/*
 * Turns one shared generator into integer, percentage and weighted draws. Range and Percent do the
 * drawing and the other picks build on them, so the same seed followed by the same calls gives the
 * same results.
 */
#include "common/random_master.hpp"

#include <algorithm>

namespace Orvik::Common {

int RandomMaster::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(generator_);
}

float RandomMaster::Percent() {
  // An integer grid over [0, 100] so both ends can come up.
  constexpr std::uint32_t kSteps = 1u << 24;
  const auto k = std::uniform_int_distribution<std::uint32_t>(0, kSteps)(generator_);
  return static_cast<float>(static_cast<double>(k) * 100.0 / kSteps);
}

bool RandomMaster::RandomRate(float rate) { return Percent() < rate; }

int RandomMaster::RandomRate(const std::vector<float>& listRate) { return RateIndex(listRate, Percent()); }

int RandomMaster::RateIndex(const std::vector<float>& listRate, float r) {
  float lower = 0;
  // Weights 20, 30 and 50 give the bounds 20, 50 and 100: r = 20 picks index 1, and r = 100 gives
  // 3, one past the last index.
  for (size_t i = 0; i < listRate.size(); ++i) {
    const float upper = lower + listRate[i];
    if (lower <= r && r < upper) return static_cast<int>(i);
    lower = upper;
  }
  return static_cast<int>(listRate.size());
}

int RandomMaster::RandomRangeExcept(int start, int end, const std::vector<int>& excepts) {
  for (;;) {
    const int v = Range(start, end);
    if (std::find(excepts.begin(), excepts.end(), v) == excepts.end()) return v;
  }
}

}  // namespace Orvik::Common
