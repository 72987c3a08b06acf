#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/backend/sdl/sdl_transform_cache.hpp"
#include "tests/backend/sdl/surface_fixture.hpp"

namespace {

// A software renderer on a surface, a picture of every alpha over a background of every
// colour and alpha: a turned picture drawn straight onto it must match, pixel for pixel,
// its turned copy blended there by SDL, clipped or not, on a picture's own kind of
// target (ARGB8888) and a window's (RGB888). The second picture is a balloon's kind: an
// oval in clear margins, with clear rows and a row of two islands, which the straight
// drawing skips.
struct Turned : SurfaceFixture<160, 120> {
  SDL_Texture* picture = nullptr;
  SDL_Texture* shaped = nullptr;
  std::mt19937 random{7};

  void SetUp() override {
    SurfaceFixture::SetUp();
    if (HasFatalFailure()) return;
    picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 48, 72);
    ASSERT_TRUE(picture);
    std::vector<Uint32> pixels(48 * 72);
    for (size_t i = 0; i < pixels.size(); ++i) {
      Uint32 alpha = i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : random() & 255;  // clear, opaque and in between
      pixels[i] = (alpha << 24) | (random() & 0xffffff);
    }
    ASSERT_EQ(SDL_UpdateTexture(picture, nullptr, pixels.data(), 48 * 4), 0);
    shaped = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 48, 72);
    ASSERT_TRUE(shaped);
    for (int y = 0; y < 72; ++y)
      for (int x = 0; x < 48; ++x) {
        const double dx = (x + 0.5 - 26) / 19, dy = (y + 0.5 - 30) / 27;
        bool in = dx * dx + dy * dy < 1 && y != 20 && y != 21;
        if (y == 40) in = x == 3 || (x >= 30 && x < 33);  // two islands
        if (y == 70) in = x == 47;  // the string's end, at the very edge
        const Uint32 alpha = !in ? 0 : (x + y) % 7 == 0 ? 0 : (x * y) % 3 == 0 ? 255 : random() & 255;
        pixels[static_cast<size_t>(y * 48 + x)] = (alpha << 24) | (random() & 0xffffff);
      }
    ASSERT_EQ(SDL_UpdateTexture(shaped, nullptr, pixels.data(), 48 * 4), 0);
    for (Uint32& p : background) p = random();
  }
  void TearDown() override {
    if (picture) SDL_DestroyTexture(picture);
    if (shaped) SDL_DestroyTexture(shaped);
    SurfaceFixture::TearDown();
  }
};

TEST_P(Turned, DrawnStraightTheyMatchTheirCopiesBlendedBySdl) {
  struct Case {
    const char* name;
    engine::SdlTransformCache::Shape shape;
    SDL_Rect clip;
  };
  const SDL_Rect all{0, 0, kW, kH};
  const Case cases[] = {
      {"a slight sway, shrunk", {1, {0, 0, 48, 72}, 30, 47, 330, false, false}, all},
      {"the other way, stretched", {1, {0, 0, 48, 72}, 61, 90, -1250, false, false}, all},
      {"mirrored both ways", {1, {0, 0, 48, 72}, 40, 60, 4500, true, true}, all},
      {"part of the picture", {1, {8, 12, 30, 40}, 35, 44, 17000, true, false}, all},
      {"clipped through its middle", {1, {0, 0, 48, 72}, 50, 75, -800, false, false}, {60, 30, 23, 41}},
      {"running off the surface", {1, {0, 0, 48, 72}, 90, 130, 2000, false, true}, all},
      {"mirrored across only", {1, {0, 0, 48, 72}, 44, 66, 700, true, false}, all},
      {"upside down only", {1, {0, 0, 48, 72}, 37, 53, -2600, false, true}, all},
      {"a quarter turn", {1, {0, 0, 48, 72}, 40, 60, 9000, false, false}, all},
      {"half a turn, mirrored", {1, {0, 0, 48, 72}, 41, 59, 18000, true, false}, all},
      {"grown from a small part", {1, {5, 5, 20, 30}, 97, 109, 3000, true, false}, all},
      {"narrow: short rows", {1, {0, 0, 48, 72}, 9, 70, 1500, false, false}, all},
      {"odd clips: every row tail", {1, {0, 0, 48, 72}, 48, 72, 900, false, false}, {41, 22, 13, 57}},
      {"a clip one pixel wide", {1, {0, 0, 48, 72}, 48, 72, -450, false, true}, {70, 10, 1, 100}},
      {"a clip seven wide", {1, {0, 0, 48, 72}, 48, 72, 250, true, true}, {66, 0, 7, kH}},
  };
  for (SDL_Texture* drawn : {picture, shaped})
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(drawn == shaped ? "an oval in clear margins" : "every alpha everywhere");
    c.shape.picture = drawn == shaped ? 2 : 1;
    engine::SdlTransformCache cache(renderer);
    auto source = [&] { return drawn; };
    engine::SdlTransformCache::Copy place = cache.Find(c.shape, source, nullptr, true);
    ASSERT_FALSE(place.texture) << "first seen: drawn straight";
    ASSERT_GT(place.width, 0);
    const SDL_Rect at{kW / 2 - place.width / 2 - 9, kH / 2 - place.height / 2 + 5, place.width, place.height};

    Paint();
    ASSERT_TRUE(cache.DrawTurned(c.shape, drawn, target, at, c.clip));
    std::vector<Uint32> straight = Pixels();

    cache.Sweep();
    cache.Find(c.shape, source, nullptr, true);  // seen again at once: this time it gets its copy
    engine::SdlTransformCache::Copy copy = cache.Find(c.shape, source, nullptr, true);
    ASSERT_TRUE(copy.texture) << "still: copied";
    ASSERT_EQ(copy.width, place.width);
    ASSERT_EQ(copy.height, place.height);
    Paint();
    SDL_RenderSetClipRect(renderer, &c.clip);
    // A copy may hold only the part of its box that is not clear.
    const SDL_Rect held{at.x + copy.part.x, at.y + copy.part.y, copy.part.w, copy.part.h};
    SDL_RenderCopy(renderer, copy.texture, nullptr, &held);
    SDL_RenderFlush(renderer);
    SDL_RenderSetClipRect(renderer, nullptr);
    std::vector<Uint32> copied = Pixels();

    int differ = 0, changed = 0;
    for (size_t i = 0; i < copied.size(); ++i) differ += straight[i] != copied[i], changed += copied[i] != background[i];
    EXPECT_EQ(differ, 0);
    if (drawn == picture) {
      EXPECT_GT(changed, std::min(100, c.clip.w * c.clip.h / 4)) << "the picture shows";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, Turned, ::testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888));

}  // namespace
