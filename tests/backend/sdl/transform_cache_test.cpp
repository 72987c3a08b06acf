/*
 * Asks a transform cache for shaped copies of a small texture over several frames and checks what
 * it keeps. Find takes a shape and a callback that gives the source texture; once a shape has been
 * asked for twice, later frames must get the same texture pointer back. Sweep marks off one frame
 * from the next, and bytes() is held against the budget or the size of a whole copy.
 */
#include "engine/backend/sdl/sdl_transform_cache.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TransformCache, AnAnimationThroughManySizesStaysWithinTheBudgetAndKeepsTheStillCopies) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(target) << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_TRUE(renderer) << SDL_GetError();
  SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
  ASSERT_TRUE(picture);
  {
    // The cache has its own block so that it is gone before the renderer it was given is
    // destroyed.
    engine::SdlTransformCache cache(renderer);
    auto source = [&] { return picture; };
    // A still 4 MB picture, and one growing by a pixel each frame, each size seen twice.
    const engine::SdlTransformCache::Shape still{1, {0, 0, 64, 64}, 1000, 1000, 0, false, false};
    cache.Find(still, source);
    SDL_Texture* still_copy = cache.Find(still, source).texture;
    ASSERT_TRUE(still_copy);
    for (int frame = 0; frame < 40; ++frame) {
      EXPECT_EQ(cache.Find(still, source).texture, still_copy) << "frame " << frame;
      // Heights run from 1000 to 1039, so keeping every size would take 4000 x 40,780 =
      // 163,120,000 bytes.
      const engine::SdlTransformCache::Shape growing{2, {0, 0, 64, 64}, 1000, 1000 + frame, 0, false, false};
      cache.Find(growing, source);
      cache.Find(growing, source);
      EXPECT_LE(cache.bytes(), engine::SdlTransformCache::kBudgetBytes) << "frame " << frame;
      cache.Sweep();
    }
    EXPECT_GT(cache.bytes(), engine::SdlTransformCache::kBudgetBytes / 2) << "the budget is used, not avoided";
  }
  SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

// The background needs 3456 x 1944 x 4 = 26,873,856 bytes, which the larger screen's budget must
// reach; 1280 x 720 gets exactly the base budget.
TEST(TransformCache, ALargeScreensBackgroundFitsItsBudget) {
  EXPECT_EQ(engine::SdlTransformCache::Budget(1280, 720), engine::SdlTransformCache::kBudgetBytes);
  // A 1920 x 1080 canvas on a 3440 x 1440 screen is 2560 x 1440; a background covering it
  // with a margin for its motion (1.35 times the canvas) is 3456 x 1944.
  EXPECT_GE(engine::SdlTransformCache::Budget(3440, 1440), size_t{3456} * 1944 * 4);
}

TEST(TransformCache, AKeptCopyTrimmedOrCroppedIsNotMadeAgainWhileWhatShowsStaysTheSame) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(target) << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_TRUE(renderer) << SDL_GetError();
  // A 64 x 64 picture whose middle half is opaque, the rest transparent.
  SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
  ASSERT_TRUE(picture);
  std::vector<Uint32> px(64 * 64, 0);
  for (int y = 16; y < 48; ++y)
    for (int x = 16; x < 48; ++x) px[static_cast<size_t>(y) * 64 + x] = 0xFF3366CCu;
  SDL_UpdateTexture(picture, nullptr, px.data(), 64 * 4);
  {
    engine::SdlTransformCache cache(renderer);
    int made = 0;
    auto source = [&] {
      ++made;
      return picture;
    };
    struct Case {
      const char* what;
      int side;
      SDL_Rect visible;
    };
    // At side 100 the opaque half is about 50 x 50, some 10,000 bytes against a limit of 20,000.
    // At side 800 the visible part is 400 x 300, or 480,000 bytes against a limit of 1,280,000.
    const Case cases[] = {{"trimmed", 100, {0, 0, 100, 100}}, {"cropped", 800, {100, 100, 400, 300}}};
    for (const Case& c : cases) {
      // Counts from zero for each case, as the callback and the cache are shared by both.
      made = 0;
      const engine::SdlTransformCache::Shape shape{7, {0, 0, 64, 64}, c.side, c.side, 0, false, false};
      cache.Find(shape, source, &c.visible);
      SDL_Texture* kept = cache.Find(shape, source, &c.visible).texture;
      for (int frame = 0; frame < 5; ++frame) {
        cache.Sweep();
        EXPECT_EQ(cache.Find(shape, source, &c.visible).texture, kept) << c.what << ", frame " << frame;
      }
      EXPECT_EQ(made, 1) << c.what;
      EXPECT_LT(cache.bytes(), static_cast<size_t>(c.side) * c.side * 4 / 2) << c.what;
      cache.Sweep();
    }
  }
  SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace

