#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace Orvik::Common {

// Random picks over one generator shared by the whole game, which tests seed for a
// repeatable run. Integer draws are uniform over [min, max) (min when max <= min); the
// percentage draw is uniform over [0, 100], both ends included. Main thread only.
class RandomMaster {
 public:
  static std::mt19937& Generator() { return generator_; }
  static void Seed(std::uint32_t seed) { generator_.seed(seed); }

  static int Range(int min, int max);
  // A percentage in [0, 100].
  static float Percent();

  // T's default value for an empty list; otherwise an element at a uniformly drawn index.
  template <class T>
  static T RandomInList(const std::vector<T>& listRandom) {
    if (listRandom.empty()) return T{};
    return listRandom[static_cast<size_t>(Range(0, static_cast<int>(listRandom.size())))];
  }
  template <class T, size_t N>
  static T RandomInList(const std::array<T, N>& listRandom) {
    if constexpr (N == 0) {
      return T{};
    } else {
      return listRandom[static_cast<size_t>(Range(0, static_cast<int>(N)))];
    }
  }

  // True when a percentage draw falls below `rate` (so 0 never, 100 all but the draw 100).
  static bool RandomRate(float rate);
  // Weighted pick by percentages: the index whose running bounds hold a draw r in [0, 100]
  // (see RateIndex).
  static int RandomRate(const std::vector<float>& listRate);
  // The first i with sum(w[0..i)) <= r < sum(w[0..i]); the number of weights when none.
  static int RateIndex(const std::vector<float>& listRate, float r);
  // Draws in [start, end) until one is not in `excepts`; at least one value must be left.
  static int RandomRangeExcept(int start, int end, const std::vector<int>& excepts);

 private:
  static inline std::mt19937 generator_{5489u};
};

}  // namespace Orvik::Common
