#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_texture_cache.hpp"
#include "engine/backend/sdl/sdl_transform_cache.hpp"
#include "engine/image/texture.hpp"
#include "engine/log/log.hpp"
#include "engine/store/image_codec.hpp"
#include "engine/store/png_ahead.hpp"
#include "tests/backend/sdl/software_target.hpp"
#include "tests/engine/store/temp_folder.hpp"

namespace {

struct Renderer : SoftwareTarget {
  Renderer() : SoftwareTarget(1280, 720) {}
};

// The pixels of a copy, whatever its access.
std::vector<Uint32> Read(SDL_Renderer* renderer, SDL_Texture* texture) {
  int access = 0, w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, &access, &w, &h);
  std::vector<Uint32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (access == SDL_TEXTUREACCESS_STREAMING) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return {};
    for (int y = 0; y < h; ++y)
      std::memcpy(&px[static_cast<size_t>(y) * w], static_cast<const Uint8*>(pixels) + static_cast<ptrdiff_t>(y) * pitch,
                  static_cast<size_t>(w) * 4);
    SDL_UnlockTexture(texture);
  } else {
    SDL_SetRenderTarget(renderer, texture);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) px.clear();
    SDL_SetRenderTarget(renderer, nullptr);
  }
  return px;
}

// A picture file of w x h with every pixel different, clear and half-clear margins.
std::filesystem::path Made(const TempFolder& folder, int w, int h) {
  engine::Texture source(w, h);
  auto& px = source.EditPixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 7 + y), p[1] = static_cast<uint8_t>(y * 3), p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = x < 5 || y < 3 ? 0 : (x + y) % 9 == 0 ? 128 : 255;
    }
  const std::string name = std::to_string(w) + "x" + std::to_string(h) + ".png";
  auto png = engine::EncodePng(source);
  folder.Write(name, std::string(png.begin(), png.end()));
  return folder / name;
}

std::shared_ptr<engine::Texture> Open(const std::filesystem::path& file) {
  const std::string bytes = ReadBytes(file);
  return engine::DecodeImageFileOnUse(file, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// A large picture scaled from its rows as they are decoded gives the pixels its uploaded
// copy scaled by SDL gives, to the bit, and learns what the upload would about it; its
// full-size copy is never made.
TEST(ScaledCopy, ScaledFromTheDecodedRowsItIsTheSameAsTheUploadScaled) {
  Renderer r;
  ASSERT_TRUE(r.renderer) << SDL_GetError();
  TempFolder folder;
  const std::filesystem::path meadow = std::filesystem::path(KIBLO_CONTENT) / "Backgrounds/Meadow.png";
  const std::filesystem::path intro = std::filesystem::path(KIBLO_CONTENT) / "Intro/Intro 2.png";
  const std::filesystem::path odd = Made(folder, 641, 419), tall = Made(folder, 263, 1999);
  struct Case {
    std::filesystem::path file;
    SDL_Rect source;
    int w, h;
    SDL_Rect part;  // of the scaled picture made (empty: all of it)
  };
  const Case cases[] = {
      {meadow, {0, 0, 1920, 1080}, 1280, 720, {}},  {meadow, {0, 0, 1920, 1080}, 1728, 972, {}},
      {meadow, {0, 0, 1920, 1080}, 1281, 719, {}},  {intro, {0, 0, 1920, 1080}, 3456, 1944, {}},
      {intro, {300, 17, 1001, 777}, 640, 360, {}},  {odd, {0, 0, 641, 419}, 149, 149, {}},
      {odd, {0, 0, 641, 419}, 1283, 839, {}},       {odd, {3, 5, 600, 400}, 7, 3, {}},
      {odd, {0, 0, 641, 419}, 641, 1, {}},          {tall, {0, 0, 263, 1999}, 131, 1000, {}},
      {tall, {10, 1000, 1, 999}, 300, 2, {}},
      // Only what a screen shows of a background larger than it.
      {meadow, {0, 0, 1920, 1080}, 1728, 972, {224, 126, 1280, 720}},
      {odd, {0, 0, 641, 419}, 1283, 839, {1, 838, 1282, 1}},
  };
  engine::Log log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string() + " to " + std::to_string(c.w) + "x" + std::to_string(c.h));
    auto streamed = Open(c.file), uploaded = Open(c.file);
    ASSERT_TRUE(streamed && uploaded);
    engine::SdlTextureCache textures(r.renderer, log, true);
    engine::SdlTransformCache transforms(r.renderer);
    const bool partial = c.part.w > 0;
    const SDL_Rect part = partial ? c.part : SDL_Rect{0, 0, c.w, c.h};
    SDL_Texture* scaled = textures.Scaled(streamed, c.source, c.w, c.h, partial ? &part : nullptr);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(textures.copies(), 0u) << "no full-size copy";
    EXPECT_FALSE(streamed->decoded());
    const engine::SdlTransformCache::Shape shape{1, c.source, c.w, c.h, 0, false, false};
    SDL_Texture* made = transforms.Find(shape, [&] { return textures.Get(uploaded); }).texture;
    ASSERT_TRUE(made);
    const std::vector<Uint32> want = Read(r.renderer, made), got = Read(r.renderer, scaled);
    ASSERT_EQ(want.size(), static_cast<size_t>(c.w) * static_cast<size_t>(c.h));
    ASSERT_EQ(got.size(), static_cast<size_t>(part.w) * static_cast<size_t>(part.h));
    size_t differ = 0;
    for (int y = 0; y < part.h; ++y)
      for (int x = 0; x < part.w; ++x)
        differ += got[static_cast<size_t>(y) * part.w + x] !=
                  want[static_cast<size_t>(part.y + y) * c.w + static_cast<size_t>(part.x + x)];
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(textures.Opaque(streamed), textures.Opaque(uploaded));
    int a[4] = {}, b[4] = {};
    ASSERT_TRUE(textures.Visible(streamed, a[0], a[1], a[2], a[3]));
    ASSERT_TRUE(textures.Visible(uploaded, b[0], b[1], b[2], b[3]));
    EXPECT_TRUE(std::equal(a, a + 4, b));
    SDL_DestroyTexture(scaled);
  }
}

// Where the rows cannot be had, or scaling them would not save a copy, nothing is made and
// the caller uploads as usual (a broken file then gets its line there).
// What was unpacked ahead for a picture (its palette indices, while a video played) serves
// its scaled copy and is let go then, as an upload lets it go: nothing stays held for it.
TEST(ScaledCopy, WhatWasUnpackedAheadIsLetGoOnceTheScaledCopyIsMade) {
  Renderer r;
  ASSERT_TRUE(r.renderer) << SDL_GetError();
  auto picture = Open(std::filesystem::path(KIBLO_CONTENT) / "Backgrounds/Meadow.png");
  ASSERT_TRUE(picture);
  auto ahead = std::dynamic_pointer_cast<engine::PngAhead>(picture->ahead());
  ASSERT_TRUE(ahead) << "a palette picture can be unpacked ahead";
  ASSERT_TRUE(ahead->Queue());
  ASSERT_EQ(ahead->Run(), "");
  ASSERT_TRUE(ahead->prepared());
  engine::Log log;
  engine::SdlTextureCache textures(r.renderer, log, true);
  ASSERT_TRUE(textures.Scaled(picture, {0, 0, 1920, 1080}, 1280, 720, nullptr));
  EXPECT_FALSE(ahead->prepared());
}

TEST(ScaledCopy, NothingIsMadeWhereTheRowsCannotBeHadOrSaveNothing) {
  Renderer r;
  ASSERT_TRUE(r.renderer) << SDL_GetError();
  TempFolder folder;
  const std::filesystem::path big = Made(folder, 641, 419), small = Made(folder, 300, 200);
  const std::filesystem::path gone = Made(folder, 700, 500), broken = Made(folder, 640, 480);
  engine::Log log;
  engine::SdlTextureCache textures(r.renderer, log, true);
  auto goneTexture = Open(gone), brokenTexture = Open(broken);
  std::filesystem::remove(gone);
  folder.Write(broken.filename().string(), "\x89PNG\r\n\x1a\n not a picture any more");
  auto held = Open(big);
  held->pixels();
  auto uploaded = Open(big);
  ASSERT_TRUE(textures.Get(uploaded));
  const SDL_Rect whole{0, 0, 641, 419};
  struct Case {
    const char* what;
    std::shared_ptr<engine::Texture> texture;
    SDL_Rect source;
    int w, h;
    SDL_Rect part{0, 0, 0, 0};
  };
  const Case cases[] = {
      {"a small picture", Open(small), {0, 0, 300, 200}, 100, 100},
      {"its pixels held", held, whole, 100, 100},
      {"its copy held", uploaded, whole, 100, 100},
      {"the file gone", goneTexture, {0, 0, 700, 500}, 100, 100},
      {"the file no longer a picture", brokenTexture, {0, 0, 640, 480}, 100, 100},
      {"outside the picture", Open(big), {1, 0, 641, 419}, 100, 100},
      {"an empty size", Open(big), whole, 0, 100},
      {"a size SDL does not scale to", Open(big), whole, 70000, 10},
      {"a part outside the size", Open(big), whole, 100, 100, {90, 0, 20, 10}},
      {"no picture", nullptr, whole, 100, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textures.Scaled(c.texture, c.source, c.w, c.h, c.part.w ? &c.part : nullptr), nullptr) << c.what;
  }
}

// A large copy made from the rows holds only what is on the screen from the first; asked
// for again showing the same it is kept so, and once more of it shows it is made whole.
TEST(ScaledCopy, ALargeCopyMadeFromTheRowsHoldsOnlyWhatShowsUntilMoreDoes) {
  Renderer r;
  ASSERT_TRUE(r.renderer) << SDL_GetError();
  engine::SdlTransformCache cache(r.renderer);
  std::vector<SDL_Rect> asked;
  const engine::SdlTransformCache::Scaler scaler = [&](int, int, const SDL_Rect& part) {
    asked.push_back(part);
    return SDL_CreateTexture(r.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, part.w, part.h);
  };
  auto none = [] { return static_cast<SDL_Texture*>(nullptr); };
  const engine::SdlTransformCache::Shape shape{1, {0, 0, 1920, 1080}, 1728, 972, 0, false, false};
  const SDL_Rect screen{224, 126, 1280, 720}, moved{200, 126, 1280, 720};
  struct Step {
    const SDL_Rect* visible;
    SDL_Rect held;  // the part of the box the copy holds
    size_t made;    // parts asked of the scaler so far
  };
  const Step steps[] = {
      {&screen, screen, 1},                // on trial, only what shows
      {&screen, screen, 1},                // kept so
      {nullptr, screen, 1},                // still there
      {&moved, {0, 0, 1728, 972}, 2},      // more shows: whole from now on
      {&screen, {0, 0, 1728, 972}, 2},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const engine::SdlTransformCache::Copy copy = cache.Find(shape, none, steps[i].visible, false, scaler);
    ASSERT_TRUE(copy.texture) << "step " << i;
    const SDL_Rect& p = copy.part;
    EXPECT_TRUE(p.x == steps[i].held.x && p.y == steps[i].held.y && p.w == steps[i].held.w && p.h == steps[i].held.h)
        << "step " << i << ": " << p.x << "," << p.y << " " << p.w << "x" << p.h;
    EXPECT_EQ(asked.size(), steps[i].made) << "step " << i;
    EXPECT_EQ(copy.width, 1728);
    cache.Sweep();
  }
}

}  // namespace
