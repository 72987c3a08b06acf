/*
 * Cuts round masks from generated photos and checks single pixels for the size, transparency,
 * source area and ring colour.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image/texture.hpp"
#include "engine/image/sprite.hpp"
#include "facecapture/face_mask.hpp"

namespace {

// A photo whose left half is red and right half blue, with a green middle column band.
std::shared_ptr<engine::Sprite> Photo(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      // For 80 x 40 the green band runs from x = 20 to 59. Blue stays 0 all over the photo, so a
      // blue pixel in the result can only come from the ring.
      const bool middle = x >= w / 2 - h / 2 && x < w / 2 + h / 2;
      p[0] = middle ? 0 : 255, p[1] = middle ? 255 : 0, p[2] = 0, p[3] = 255;
    }
  return engine::Sprite::FromTexture(std::make_shared<engine::Texture>(w, h, std::move(px)));
}

TEST(FaceMask, CutsTheCentredSquareRoundWithItsRing) {
  struct Case {
    int w, h, maxSide, side;
  };
  // The side is the photo's shorter one, capped at maxSide: 40 stays 40, 720 becomes 256.
  for (Case c : {Case{80, 40, 256, 40}, Case{1280, 720, 256, 256}}) {
    auto round = FaceMask::Cut(*Photo(c.w, c.h), c.maxSide, 0.1f, {0, 0, 1, 1});
    ASSERT_TRUE(round);
    const engine::Texture& t = *round->texture;
    ASSERT_EQ(t.width(), c.side);
    ASSERT_EQ(t.height(), c.side);
    auto at = [&](int x, int y) { return &t.pixels()[(static_cast<size_t>(y) * c.side + x) * 4]; };
    const int mid = c.side / 2;
    EXPECT_EQ(at(0, 0)[3], 0) << "outside the circle";
    EXPECT_EQ(at(c.side - 1, c.side - 1)[3], 0);
    EXPECT_EQ(at(mid, mid)[1], 255) << "the middle of the photo, not its sides";
    EXPECT_EQ(at(mid, mid)[3], 255);
    EXPECT_EQ(at(mid, 1)[2], 255) << "the ring at the edge";
  }
  // A default-constructed sprite gives an empty result instead of a cut.
  EXPECT_FALSE(FaceMask::Cut(engine::Sprite{}, 256, 0.1f, {}));
}

}  // namespace
