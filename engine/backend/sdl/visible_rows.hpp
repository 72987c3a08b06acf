#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// Per row of a picture, the run of pixels that holds every one not fully clear. A turned
// picture is sampled only along its rows' runs: a swaying balloon is half clear margin,
// and a clear pixel blended draws nothing.
class VisibleRows {
 public:
  // From ARGB8888 pixels, `pitch` bytes a row.
  VisibleRows(const void* pixels, int pitch, int width, int height);
  int height() const { return height_; }
  // The run [first, end) holding those of rows `top` to `bottom` (inside the picture, top
  // <= bottom); first >= end when all of them are clear.
  void Union(int top, int bottom, int& first, int& end) const;

 private:
  int height_ = 0;
  // Level k holds, for each row y, the union of the runs of rows y to y + 2^k - 1, so that
  // any span of rows is the union of two entries.
  std::vector<std::vector<int>> first_, end_;
};

}  // namespace engine
