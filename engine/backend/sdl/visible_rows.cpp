/*
 * Reads a picture's alpha once into a table of visible runs over 1, 2, 4 and more rows. Union then
 * answers for a span of rows with two lookups instead of a scan.
 */
#include "engine/backend/sdl/visible_rows.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace engine {

VisibleRows::VisibleRows(const void* pixels, int pitch, int width, int height) : height_(std::max(height, 0)) {
  const auto rows = static_cast<size_t>(height_);
  // A clear row keeps first = width and end = 0, which leave min and max unchanged when merged.
  first_.assign(1, std::vector<int>(rows, width));
  end_.assign(1, std::vector<int>(rows, 0));
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) +
                                                        static_cast<ptrdiff_t>(y) * pitch);
    int first = 0, last = width - 1;
    while (first < width && (row[first] >> 24) == 0) ++first;
    // Past here a visible pixel exists, so the scan from the right needs no bound.
    if (first == width) continue;
    while ((row[last] >> 24) == 0) --last;
    first_[0][static_cast<size_t>(y)] = first, end_[0][static_cast<size_t>(y)] = last + 1;
  }
  for (size_t span = 2; span <= rows; span *= 2) {
    const std::vector<int>& f = first_.back();
    const std::vector<int>& e = end_.back();
    std::vector<int> nf(rows - span + 1), ne(rows - span + 1);
    for (size_t y = 0; y + span <= rows; ++y)
      nf[y] = std::min(f[y], f[y + span / 2]), ne[y] = std::max(e[y], e[y + span / 2]);
    first_.push_back(std::move(nf));
    end_.push_back(std::move(ne));
  }
}

void VisibleRows::Union(int top, int bottom, int& first, int& end) const {
  const auto count = static_cast<unsigned>(bottom - top + 1);
  const auto level = static_cast<size_t>(std::bit_width(count) - 1);
  // Rows 2 to 6: count 5, level 2, a = 2, b = 7 - 4 = 3, so rows 2-5 and 3-6; the overlap does not
  // alter a union.
  const auto a = static_cast<size_t>(top), b = static_cast<size_t>(bottom + 1) - (size_t{1} << level);
  first = std::min(first_[level][a], first_[level][b]);
  end = std::max(end_[level][a], end_[level][b]);
}

}  // namespace engine
