// A picture fading over an opaque one under it, drawn in one pass, must leave the bytes that
// copying the one under it and then fading the other over it leave: in the blend itself,
// through the painter from real pictures, and on the real menu as the intro video fades out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/app_link.hpp"
#include "engine/backend/sdl/sdl_painter.hpp"
#include "engine/backend/sdl/software_blend.hpp"
#include "engine/backend/sdl/software_renderer.hpp"
#include "engine/backend/video/ffmpeg_video_backend.hpp"
#include "engine/image/texture.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/image_codec.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/ui/draw_item.hpp"
#include "engine/video/video_player.hpp"
#include "scenes/game_scenes.hpp"
#include "tests/backend/sdl/surface_fixture.hpp"
#include "tests/engine/store/temp_folder.hpp"
#include "tests/src/ads/quiet_test_ads.hpp"

namespace {

using engine::SoftwareBlend;

// Alphas at the ends and between: 0 leaves the picture under it, 255 the faded one's own
// (SDL's modulated rounding), 1 and 254 the first and last steps.
const Uint8 kAlphas[] = {0, 1, 2, 127, 128, 200, 254, 255};

struct FadeOver : SurfaceFixture<83, 61> {
  std::mt19937 random{5};
  // What Copied then Faded leave, and what FadedOver leaves, from the same background.
  void Both(SDL_Point at, int w, int h, const std::vector<Uint32>& picture, const SoftwareBlend::Under& under,
            const SDL_Rect& clip, Uint8 alpha) {
    Paint();
    ASSERT_TRUE(SoftwareBlend::Copied(target, {under.place.x, under.place.y}, under.place.w, under.place.h,
                                      under.pixels, under.pitch, clip));
    ASSERT_TRUE(SoftwareBlend::Faded(target, at, w, h, picture.data(), w * 4, clip, alpha));
    two_steps = Pixels();
    Paint();
    ASSERT_TRUE(SoftwareBlend::FadedOver(target, at, w, h, picture.data(), w * 4, under, clip, alpha));
    one_pass = Pixels();
  }
  std::vector<Uint32> two_steps, one_pass;
};

TEST_P(FadeOver, InOnePassItIsTheCopyThenTheFade) {
  // Odd sizes (every kind of row tail for eight and four at a time), places partly off the
  // clip and the surface, clips of the whole surface and of parts.
  constexpr int kUw = 91, kUh = 67;
  std::vector<Uint32> under(static_cast<size_t>(kUw) * kUh);
  const SDL_Rect clips[] = {{0, 0, kW, kH}, {7, 3, 61, 47}, {1, 1, 9, 5}, {-4, -2, 40, 200}, {40, 20, 1, 1}};
  for (Uint8 alpha : kAlphas)
    for (int round = 0; round < 20; ++round) {
      for (Uint32& p : background) p = random();
      for (Uint32& p : under) p = random() | 0xff000000u;  // an opaque picture under it
      const int w = 1 + static_cast<int>(random() % 70), h = 1 + static_cast<int>(random() % 50);
      std::vector<Uint32> picture(static_cast<size_t>(w) * h);
      const int kind = round % 3;  // a video's opaque frame, a picture with its own alpha, a mix
      for (Uint32& p : picture) {
        const Uint32 v = random();
        p = kind == 1 ? v : kind == 0 || v % 3 ? v | 0xff000000u : v & 0x00ffffffu;
      }
      const SDL_Point at{static_cast<int>(random() % 100) - 20, static_cast<int>(random() % 80) - 15};
      const SoftwareBlend::Under below{{-3, -2, kUw, kUh}, under.data(), kUw * 4};
      const SDL_Rect& clip = clips[round % 5];
      SCOPED_TRACE(::testing::Message() << "alpha " << int{alpha} << ", round " << round);
      Both(at, w, h, picture, below, clip, alpha);
      ASSERT_EQ(Differ(one_pass, two_steps), 0);
    }
}

TEST_P(FadeOver, StretchedInOnePassItIsTheCopyThenTheStretchedFade) {
  constexpr int kPw = 32, kPh = 18;
  std::vector<Uint32> picture(static_cast<size_t>(kPw) * kPh), under(static_cast<size_t>(kW) * kH);
  const SDL_Rect places[] = {{0, 0, kW, kH}, {5, 3, 48, 27}, {3, 11, 77, 41}, {20, 20, 19, 13}};
  SDL_Surface* scratch[2] = {nullptr, nullptr};
  for (Uint8 alpha : kAlphas)
    for (const SDL_Rect& where : places) {
      for (Uint32& p : background) p = random();
      for (Uint32& p : under) p = random() | 0xff000000u;
      for (Uint32& p : picture) p = random() | 0xff000000u;
      const SoftwareBlend::Under below{{0, 0, kW, kH}, under.data(), kW * 4};
      const SDL_Rect clip{0, 0, kW, kH};
      SCOPED_TRACE(::testing::Message() << "alpha " << int{alpha} << ", at " << where.x << "," << where.y);
      Paint();
      ASSERT_TRUE(SoftwareBlend::Copied(target, {0, 0}, kW, kH, under.data(), kW * 4, clip));
      ASSERT_TRUE(SoftwareBlend::FadedStretched(target, where, kPw, kPh, picture.data(), kPw * 4, clip, alpha, scratch[0]));
      const std::vector<Uint32> copied_then_faded = Pixels();
      Paint();
      ASSERT_TRUE(
          SoftwareBlend::FadedStretched(target, where, kPw, kPh, picture.data(), kPw * 4, clip, alpha, scratch[1], &below));
      EXPECT_EQ(Differ(Pixels(), copied_then_faded), 0);
    }
  for (SDL_Surface* s : scratch)
    if (s) SDL_FreeSurface(s);
}

TEST_P(FadeOver, APictureUnderItThatLeavesPartOfTheClipOpenIsRefused) {
  std::vector<Uint32> under(static_cast<size_t>(40) * 30, 0xff102030u), picture(16, 0xff405060u);
  for (Uint32& p : background) p = random();
  Paint();
  const SDL_Rect clips[] = {{0, 0, kW, kH}, {30, 20, 20, 5}, {-1, 25, 10, 10}};
  for (const SDL_Rect& clip : clips) {
    const SoftwareBlend::Under below{{0, 0, 40, 30}, under.data(), 40 * 4};
    EXPECT_FALSE(SoftwareBlend::FadedOver(target, {2, 2}, 4, 4, picture.data(), 16, below, clip, 128));
  }
  EXPECT_EQ(Differ(Pixels(), background), 0) << "nothing drawn";
}

INSTANTIATE_TEST_SUITE_P(Targets, FadeOver, ::testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888));

// Through the painter, from the real intro pictures: the first one scaled to cover an odd
// screen, a part of the second (opaque, as a video's frame) or of the first with clear
// holes fading over it at its own size and stretched, in clips of the screen and of parts.
struct PainterFade : SurfaceFixture<641, 363> {
  static std::shared_ptr<engine::Texture> Load(const char* name) {
    const auto file = std::filesystem::path(KIBLO_CONTENT) / "Intro" / name;
    const std::string bytes = ReadBytes(file);
    return engine::DecodeImageFileOnUse(file, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
  // `w` x `h` of `from` from (x, y), every `hole`th pixel made clear (none: 0).
  static std::shared_ptr<engine::Texture> Part(const engine::Texture& from, int x, int y, int w, int h, int hole) {
    auto t = std::make_shared<engine::Texture>(w, h);
    auto& px = t->EditPixels();
    for (int r = 0; r < h; ++r)
      std::memcpy(&px[static_cast<size_t>(r) * w * 4], &from.pixels()[(static_cast<size_t>(y + r) * from.width() + x) * 4],
                  static_cast<size_t>(w) * 4);
    if (hole)
      for (size_t i = 0; i < px.size() / 4; i += static_cast<size_t>(hole)) px[i * 4 + 3] = static_cast<uint8_t>(i % 200);
    return t;
  }
  static engine::DrawItem Under(std::shared_ptr<engine::Texture> texture, engine::Rect dest) {
    engine::DrawItem item;
    item.texture = std::move(texture);
    item.sourceRect = {0, 0, 1920, 1080};
    item.dest = dest;
    item.corners[0] = {dest.x, dest.y};
    item.corners[1] = {dest.x + dest.width, dest.y};
    item.corners[2] = {dest.x + dest.width, dest.y + dest.height};
    item.corners[3] = {dest.x, dest.y + dest.height};
    item.color = {1, 1, 1, 1};
    return item;
  }
};

TEST_P(PainterFade, FromRealPicturesInOnePassItIsTheCopyThenTheFade) {
  engine::Log log;
  engine::SdlPainter painter(renderer, log, {}, true);
  painter.SetTarget(target);
  const auto first = Load("Intro 1.png");
  const std::shared_ptr<engine::Texture> frames[] = {Part(*Load("Intro 2.png"), 311, 207, 333, 187, 0),
                                                     Part(*Load("Intro 1.png"), 5, 401, 217, 121, 7)};
  // The first picture a little larger than the screen, centred: its copy covers it.
  const engine::DrawItem under = Under(first, {-3, -2, kW + 6, kH + 4});
  for (int frame = 0; frame < 2; ++frame) {  // seen twice, its scaled copy is kept
    painter.Paint(under);
    SDL_RenderFlush(renderer);
    painter.EndFrame();
  }
  const SDL_Rect clips[] = {{0, 0, kW, kH}, {101, 37, 333, 201}, {0, 300, 641, 63}, {5, 5, 1, 1}};
  const engine::Rect places[] = {{-40, 19, 333, 187}, {300, 200, 333, 187}, {17, 11, 555, 311}, {0, 0, kW, kH}};
  std::mt19937 random{3};
  int fused = 0, cases = 0;
  for (float alpha : {0.001f, 1 / 255.0f, 0.37f, 0.5f, 254 / 255.0f, 0.999f, 1.0f})
    for (size_t f = 0; f < 2; ++f)
      for (const SDL_Rect& clip : clips)
        for (const engine::Rect& where : places) {
          const auto& frame = frames[f];
          const bool own_size = where.width == static_cast<float>(frame->width());
          const bool inside = where.x >= static_cast<float>(clip.x) && where.y >= static_cast<float>(clip.y) &&
                              where.x + where.width <= static_cast<float>(clip.x + clip.w) &&
                              where.y + where.height <= static_cast<float>(clip.y + clip.h);
          const Uint8 a = static_cast<Uint8>(std::lround(alpha * 255));
          SCOPED_TRACE(::testing::Message() << "alpha " << alpha << ", frame " << f << ", clip " << clip.x << ","
                                            << clip.y << ", at " << where.x << "," << where.y);
          for (Uint32& p : background) p = random();
          Paint();
          SDL_RenderSetClipRect(renderer, &clip);
          painter.Paint(under);
          painter.PaintPicture(frame, where, alpha);
          SDL_RenderFlush(renderer);
          const std::vector<Uint32> two_steps = Pixels();
          Paint();
          const bool one_pass = painter.PaintUnderPicture(under, frame, where, alpha);
          if (!one_pass) {
            painter.Paint(under);
            painter.PaintPicture(frame, where, alpha);
          }
          SDL_RenderFlush(renderer);
          SDL_RenderSetClipRect(renderer, nullptr);
          painter.EndFrame();
          EXPECT_EQ(one_pass, a < 255 && (own_size || inside));
          EXPECT_EQ(Differ(Pixels(), two_steps), 0);
          fused += one_pass, ++cases;
        }
  EXPECT_GT(fused, cases / 4);
}

INSTANTIATE_TEST_SUITE_P(Targets, PainterFade, ::testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888));

// The real menu as the intro video ends and fades over the first intro picture, at the
// video's own size and stretched: the areas drawn in one pass against every frame drawn
// whole (the picture copied, the video faded over it), byte for byte.
TEST(IntroFade, DrawnInOnePassItLooksTheSameAsCopyingThenFading) {
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1024, 576}}) {
    SCOPED_TRACE(::testing::Message() << w << " x " << h);
    engine::TestApp t(engine::TestApp::Options{KIBLO_CONTENT, {}});
    Orvik::Common::AppLink::Scope link{t.app()};
    QuietTestAds();
    t.host().width = w;
    t.host().height = h;
    engine::SoftwareRenderer damage(w, h, t.app().log());
    engine::SoftwareRenderer whole(w, h, t.app().log());
    whole.SetDamageDrawing(false);
    t.app().SetVideo(std::make_shared<engine::FfmpegVideoBackend>());
    t.app().SetRenderer(&damage);
    GameScenes::Start(t.app());
    auto fading = [&] {
      for (engine::VideoPlayer* v : t.world().FindObjectsOfType<engine::VideoPlayer>())
        if (v->hasFrame() && v->targetCameraAlpha() > 0 && v->targetCameraAlpha() < 1) return true;
      return false;
    };
    int frames = 0;
    for (; frames < 60 * 10 && !fading(); ++frames) t.Step();
    ASSERT_TRUE(fading()) << "the video fades out";
    int compared = 0;
    for (int i = 0; i < 90; ++i) {
      t.Step();
      whole.Draw(t.world());
      const auto shot = damage.Snapshot(), reference = whole.Snapshot();
      const auto& a = shot->pixels();
      const auto& b = reference->pixels();
      ASSERT_EQ(a.size(), b.size());
      size_t differ = 0;
      for (size_t k = 0; k < a.size(); ++k) differ += a[k] != b[k];
      ASSERT_EQ(differ, 0u) << "bytes differ at frame " << i << " of the fade";
      compared += fading();
    }
    EXPECT_GT(compared, 30) << "through the fade";
    EXPECT_GE(damage.drawer().pixelsFused(), static_cast<long long>(w) * h * 30);
    EXPECT_EQ(whole.drawer().pixelsFused(), 0);
  }
}

}  // namespace
