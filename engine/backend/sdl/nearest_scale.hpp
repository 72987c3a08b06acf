#pragma once
#include <vector>

namespace engine {

// Which source pixel SDL's software stretch (nearest pixel, what the software renderer does
// when it scales an unblended copy) takes for each pixel along one axis, learnt from SDL
// itself by stretching a strip of numbered pixels: a picture can then be scaled row by row,
// as its rows are decoded, to exactly the pixels SDL would give from the whole picture.
class NearestScale {
 public:
  // `to` source indices, each in [0, from), for an axis of `from` pixels stretched to `to`;
  // empty when SDL cannot stretch those sizes (or either is not positive).
  static std::vector<int> Axis(int from, int to, bool vertical);
};

}  // namespace engine
