/*
 * Checks when a texture may drop its pixels. One built from a decoder can release them and decode
 * again on demand, which a counter in the decoder makes visible. One whose pixels were supplied,
 * edited or replaced at run time must refuse, because decoding could not bring them back.
 */
#include "engine/image/texture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// 3 x 2 pixels, each with its own colour and alpha.
std::vector<uint8_t> Picture() {
  std::vector<uint8_t> px;
  // Pixel 5 becomes {5, 50, 7, 200}; the largest alpha, 40 * 5 = 200, still fits a byte.
  for (uint8_t i = 0; i < 6; ++i) px.insert(px.end(), {i, static_cast<uint8_t>(10 * i), 7, static_cast<uint8_t>(40 * i)});
  return px;
}

struct Decoded {
  std::shared_ptr<engine::Texture> texture;
  int decodes = 0;
};

std::unique_ptr<Decoded> FromDecoder() {
  auto d = std::make_unique<Decoded>();
  // The decoder keeps this raw pointer, so the Decoded must stay at one address and outlive any
  // decode. Returning it in a unique_ptr moves the owner and leaves the counter where it is.
  int* count = &d->decodes;
  d->texture = std::make_shared<engine::Texture>(3, 2, [count] {
    ++*count;
    return Picture();
  });
  return d;
}

TEST(Texture, ADecodedTextureReleasedDecodesTheSamePixelsAgain) {
  auto d = FromDecoder();
  engine::Texture& t = *d->texture;
  EXPECT_EQ(t.pixels(), Picture());
  const uint64_t version = t.version();
  EXPECT_TRUE(t.ReleasePixels());
  EXPECT_FALSE(t.decoded());
  EXPECT_EQ(t.version(), version) << "the same pixels: no upload needed";
  EXPECT_EQ(t.pixels(), Picture());
  EXPECT_EQ(d->decodes, 2);
}

TEST(Texture, AReleasedTextureAnswersHitTestsFromItsAlphaWithoutKeepingItsPixels) {
  auto d = FromDecoder();
  engine::Texture& t = *d->texture;
  (void)t.pixels();
  t.ReleasePixels();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_FLOAT_EQ(t.AlphaAt(x, y), static_cast<float>(40 * (y * 3 + x)) / 255.0f);
  // x = 3 is one past the last column, and a point outside counts as clear.
  EXPECT_EQ(t.AlphaAt(3, 0), 0);
  EXPECT_EQ(d->decodes, 2) << "one decode for all the hit tests";
  EXPECT_FALSE(t.decoded());
}

TEST(Texture, PixelsWrittenAtRunTimeAreNeverReleased) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<engine::Texture>()> make;
  };
  std::vector<Case> cases = {
      {"made from pixels", [] { return std::make_shared<engine::Texture>(3, 2, Picture()); }},
      {"decoded, then edited",
       [] {
         auto t = std::make_shared<engine::Texture>(3, 2, [] { return Picture(); });
         // The decoder gives 0 for this byte, so 99 would be lost if the pixels were released and
         // decoded again.
         t->EditPixels()[0] = 99;
         return t;
       }},
      {"decoded, then replaced",
       [] {
         auto t = std::make_shared<engine::Texture>(3, 2, [] { return Picture(); });
         auto px = Picture();
         px[0] = 99;
         t->SetPixels(px);
         return t;
       }},
  };
  for (auto& c : cases) {
    auto t = c.make();
    auto before = t->pixels();
    EXPECT_FALSE(t->ReleasePixels()) << c.what;
    EXPECT_TRUE(t->decoded()) << c.what;
    EXPECT_EQ(t->pixels(), before) << c.what;
  }
}

}  // namespace
