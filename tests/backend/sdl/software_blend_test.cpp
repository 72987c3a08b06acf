#include "engine/backend/sdl/software_blend.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/backend/sdl/surface_fixture.hpp"

namespace {

// What SoftwareBlend writes must be what SDL's software renderer writes, to the bit, over
// targets of every colour and alpha, clipped or not, on a picture's own kind of target
// (ARGB8888) and a window's (RGB888).
struct Blend : SurfaceFixture<96, 64> {
  std::mt19937 random{11};
};

TEST_P(Blend, ATranslucentFillIsSdlsBlendedFill) {
  // Eight or four pixels at a time, and the ones over: every kind of row tail.
  const SDL_Rect clips[] = {{0, 0, kW, kH}, {13, 7, 41, 29}, {3, 2, 45, 17}, {50, 40, 7, 9}};
  for (int round = 0; round < 64; ++round) {
    for (Uint32& p : background) p = random();
    const Uint8 r = random() & 255, g = random() & 255, b = random() & 255, a = 1 + random() % 254;
    const SDL_Rect& clip = clips[round % 4];
    SCOPED_TRACE(round);
    Paint();
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    SDL_RenderFillRect(renderer, nullptr);
    SDL_RenderFlush(renderer);
    std::vector<Uint32> sdl = Pixels();
    Paint();
    ASSERT_TRUE(engine::SoftwareBlend::Fill(target, clip, r, g, b, a));
    EXPECT_EQ(Differ(Pixels(), sdl), 0);
    EXPECT_GT(Differ(sdl, background), clip.w * clip.h / 2) << "it shows";
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

TEST_P(Blend, AFadedPictureIsSdlsCopyWithAnAlphaModulation) {
  constexpr int kPw = 50, kPh = 40;
  SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kPw, kPh);
  ASSERT_TRUE(picture);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
  std::vector<Uint32> pixels(static_cast<size_t>(kPw) * kPh);
  const SDL_Rect clips[] = {{0, 0, kW, kH}, {30, 10, 31, 35}};
  for (int round = 0; round < 64; ++round) {
    for (Uint32& p : background) p = random();
    const bool opaque = round % 4 < 2;  // a video's frames, or a picture with its own alpha
    for (Uint32& p : pixels) p = opaque ? random() | 0xff000000u : random();
    ASSERT_EQ(SDL_UpdateTexture(picture, nullptr, pixels.data(), kPw * 4), 0);
    const Uint8 alpha = 1 + random() % 254;
    const SDL_Point at{static_cast<int>(random() % 70) - 10, static_cast<int>(random() % 50) - 10};
    const SDL_Rect& clip = clips[round % 2];
    SCOPED_TRACE(round);
    Paint();
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_SetTextureAlphaMod(picture, alpha);
    const SDL_Rect where{at.x, at.y, kPw, kPh};
    SDL_RenderCopy(renderer, picture, nullptr, &where);
    SDL_RenderFlush(renderer);
    std::vector<Uint32> sdl = Pixels();
    Paint();
    ASSERT_TRUE(engine::SoftwareBlend::Faded(target, at, kPw, kPh, pixels.data(), kPw * 4, clip, alpha));
    EXPECT_EQ(Differ(Pixels(), sdl), 0);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_DestroyTexture(picture);
}

// A picture with its own alpha copied at its own size, untinted or tinted (a colour and an
// alpha modulation, which SDL blends with other roundings), clear, opaque and translucent
// pixels mixed, or an opaque one copied without blending, at places partly off the clip
// and the surface.
TEST_P(Blend, ABlendedOrTintedPictureIsSdlsCopy) {
  constexpr int kPw = 37, kPh = 23;
  SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kPw, kPh);
  ASSERT_TRUE(picture);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
  std::vector<Uint32> pixels(static_cast<size_t>(kPw) * kPh);
  const SDL_Rect clips[] = {{0, 0, kW, kH}, {21, 9, 33, 30}};
  for (int round = 0; round < 96; ++round) {
    for (Uint32& p : background) p = random();
    const bool plain = round % 8 == 6;  // an opaque picture copied without blending
    for (Uint32& p : pixels) {
      const Uint32 kind = plain ? 1 : random() % 3;
      p = kind == 0 ? random() & 0x00ffffffu : kind == 1 ? random() | 0xff000000u : random();
    }
    ASSERT_EQ(SDL_UpdateTexture(picture, nullptr, pixels.data(), kPw * 4), 0);
    SDL_SetTextureBlendMode(picture, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const bool tinted = round % 2 == 1;
    SDL_Color tint{255, 255, 255, 255};
    if (tinted) {
      tint = {static_cast<Uint8>(random()), static_cast<Uint8>(random()), static_cast<Uint8>(random()),
              static_cast<Uint8>(random())};
      if (round % 6 == 1) tint.a = 255;  // a colour alone
      if (round % 6 == 3) tint.r = tint.g = tint.b = 255;  // an alpha alone
    }
    const SDL_Point at{static_cast<int>(random() % 90) - 15, static_cast<int>(random() % 60) - 12};
    const SDL_Rect& clip = clips[(round / 2) % 2];
    SCOPED_TRACE(round);
    Paint();
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_SetTextureColorMod(picture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(picture, tint.a);
    const SDL_Rect where{at.x, at.y, kPw, kPh};
    SDL_RenderCopy(renderer, picture, nullptr, &where);
    SDL_RenderFlush(renderer);
    std::vector<Uint32> sdl = Pixels();
    Paint();
    if (plain)
      ASSERT_TRUE(engine::SoftwareBlend::Copied(target, at, kPw, kPh, pixels.data(), kPw * 4, clip));
    else if (tinted)
      ASSERT_TRUE(engine::SoftwareBlend::Tinted(target, at, kPw, kPh, pixels.data(), kPw * 4, clip, tint));
    else
      ASSERT_TRUE(engine::SoftwareBlend::Blended(target, at, kPw, kPh, pixels.data(), kPw * 4, clip));
    EXPECT_EQ(Differ(Pixels(), sdl), 0);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_DestroyTexture(picture);
}

// A faded picture stretched (a video's frame fitted to a larger or smaller screen), opaque
// or with its own alpha, at several scales and places, with a clip that holds it whole
// (SDL's clipped stretch starts its steps elsewhere: it is drawn by SDL then).
TEST_P(Blend, AFadedStretchedPictureIsSdlsStretchedCopy) {
  constexpr int kPw = 32, kPh = 18;
  SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kPw, kPh);
  ASSERT_TRUE(picture);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
  std::vector<Uint32> pixels(static_cast<size_t>(kPw) * kPh);
  const SDL_Rect places[] = {{0, 0, 64, 36}, {5, 3, 48, 27}, {3, 11, 77, 41}, {20, 20, 19, 13}, {1, 2, 95, 61}};
  SDL_Surface* scratch = nullptr;
  for (int round = 0; round < 40; ++round) {
    for (Uint32& p : background) p = random();
    const bool opaque = round % 4 < 2;
    for (Uint32& p : pixels) p = opaque ? random() | 0xff000000u : random();
    ASSERT_EQ(SDL_UpdateTexture(picture, nullptr, pixels.data(), kPw * 4), 0);
    const Uint8 alpha = 1 + random() % 254;
    const SDL_Rect& where = places[round % 5];
    const SDL_Rect clip = (round / 5) % 2 ? SDL_Rect{where.x - 2, where.y - 1, where.w + 3, where.h + 2} : SDL_Rect{0, 0, kW, kH};
    SCOPED_TRACE(round);
    Paint();
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_SetTextureAlphaMod(picture, alpha);
    const SDL_FRect at{static_cast<float>(where.x), static_cast<float>(where.y), static_cast<float>(where.w),
                       static_cast<float>(where.h)};
    SDL_RenderCopyF(renderer, picture, nullptr, &at);
    SDL_RenderFlush(renderer);
    std::vector<Uint32> sdl = Pixels();
    Paint();
    ASSERT_TRUE(engine::SoftwareBlend::FadedStretched(target, where, kPw, kPh, pixels.data(), kPw * 4, clip, alpha, scratch));
    EXPECT_EQ(Differ(Pixels(), sdl), 0);
  }
  if (scratch) SDL_FreeSurface(scratch);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_DestroyTexture(picture);
}

INSTANTIATE_TEST_SUITE_P(Targets, Blend, ::testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888));

}  // namespace
