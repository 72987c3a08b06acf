#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <random>
#include <vector>

#include "engine/backend/video/yuv_rows.hpp"

namespace {

// Every width up to a few blocks (the tail after the last eight), random samples and the
// extremes that clamp at both ends: the row converter gives the one-pixel converter's bytes.
TEST(YuvRows, RowMatchesThePixelByPixelConversion) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int width = 1; width <= 40; ++width) {
    for (int pattern = 0; pattern < 4; ++pattern) {
      std::vector<uint8_t> y(static_cast<size_t>(width)), u(static_cast<size_t>(width + 1) / 2), v(u.size());
      auto fill = [&](std::vector<uint8_t>& plane, int i) {
        for (auto& s : plane) s = static_cast<uint8_t>(pattern == 0 ? byte(random) : pattern == 1 ? 0 : pattern == 2 ? 255 : (i++ * 37) & 255);
      };
      fill(y, 0), fill(u, 3), fill(v, 11);
      std::vector<uint8_t> row(static_cast<size_t>(width) * 4, 7), one(row.size());
      engine::YuvRowToRgba(y.data(), u.data(), v.data(), width, row.data());
      for (int x = 0; x < width; ++x)
        engine::YuvToRgba(y[static_cast<size_t>(x)], u[static_cast<size_t>(x / 2)], v[static_cast<size_t>(x / 2)],
                          one.data() + static_cast<size_t>(x) * 4);
      ASSERT_EQ(row, one) << "width " << width << ", pattern " << pattern;
    }
  }
}

// Every (y, u, v) triple through the eight-pixel path, against the formula written out.
TEST(YuvRows, EveryTripleMatchesTheFormula) {
  auto clamp = [](int c) { return c < 0 ? 0 : c > 255 ? 255 : c; };
  std::vector<uint8_t> y(256), u(128), v(128), row(256 * 4), expected(row.size());
  for (int i = 0; i < 256; ++i) y[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  for (int cu = 0; cu < 256; ++cu) {
    for (int cv = 0; cv < 256; ++cv) {
      std::fill(u.begin(), u.end(), static_cast<uint8_t>(cu));
      std::fill(v.begin(), v.end(), static_cast<uint8_t>(cv));
      engine::YuvRowToRgba(y.data(), u.data(), v.data(), 256, row.data());
      for (size_t i = 0; i < 256; ++i) {
        const int c = 298 * (static_cast<int>(i) - 16) + 128, d = cu - 128, e = cv - 128;
        expected[i * 4] = static_cast<uint8_t>(clamp((c + 409 * e) >> 8));
        expected[i * 4 + 1] = static_cast<uint8_t>(clamp((c - 100 * d - 208 * e) >> 8));
        expected[i * 4 + 2] = static_cast<uint8_t>(clamp((c + 516 * d) >> 8));
        expected[i * 4 + 3] = 255;
      }
      ASSERT_EQ(row, expected) << "u " << cu << ", v " << cv;
    }
  }
}

}  // namespace
