/*
 * Checks how a frame's changed rectangles are reduced to the areas to redraw. A table compares
 * exact results for rounding, joining, clipping and growing to the full screen. A second test
 * feeds in many scattered rectangles and checks only the limit and the coverage.
 */
#include "engine/backend/sdl/frame_diff.hpp"

#include <gtest/gtest.h>

#include <vector>

using engine::FrameDiff;
using engine::Rect;

namespace {

TEST(FrameDiff, ChangedAreasMergeWhenDrawingThemTogetherCostsLittle) {
  struct Case {
    const char* what;
    std::vector<Rect> in;
    std::vector<Rect> out;
  };
  // Rounding goes outward: 10.5 to 40.5 becomes 10 to 41, so the width is 31. A change of 1200 by
  // 600 is 78% of the screen and grows to all of it.
  std::vector<Case> cases = {
      {"none", {}, {}},
      {"one, to whole pixels", {{10.5f, 20.2f, 30, 40}}, {{10, 20, 31, 41}}},
      {"overlapping", {{0, 0, 100, 100}, {50, 50, 100, 100}}, {{0, 0, 150, 150}}},
      {"far apart stay apart", {{0, 0, 100, 100}, {500, 300, 100, 100}}, {{0, 0, 100, 100}, {500, 300, 100, 100}}},
      {"touching", {{0, 0, 100, 100}, {100, 0, 100, 100}}, {{0, 0, 200, 100}}},
      {"off the screen", {{-50, -50, 40, 40}, {1270, 710, 100, 100}}, {{1270, 710, 10, 10}}},
      {"most of the screen", {{0, 0, 1200, 600}}, {{0, 0, 1280, 720}}},
  };
  for (auto& c : cases) {
    std::vector<Rect> got = FrameDiff::Merge(c.in, 1280, 720);
    ASSERT_EQ(got.size(), c.out.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.out[i]) << c.what;
  }
}

TEST(FrameDiff, ManySmallAreasBecomeAFewThatCoverThemAll) {
  std::vector<Rect> in;
  for (int i = 0; i < 40; ++i) in.push_back({static_cast<float>(i * 31 % 1200), static_cast<float>(i * 17 % 700), 8, 8});
  std::vector<Rect> got = FrameDiff::Merge(in, 1280, 720, 6);
  EXPECT_LE(got.size(), 6u);
  for (const Rect& r : in) {
    // One result must hold the whole rectangle; lying across two does not count.
    bool covered = false;
    for (const Rect& g : got)
      covered = covered || (r.x >= g.x && r.y >= g.y && r.x + r.width <= g.x + g.width && r.y + r.height <= g.y + g.height);
    EXPECT_TRUE(covered) << r.x << "," << r.y;
  }
}

}  // namespace
