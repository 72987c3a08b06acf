#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/sdl/sdl_texture_cache.hpp"
#include "engine/image/texture.hpp"
#include "engine/log/log.hpp"
#include "tests/backend/sdl/software_target.hpp"
#include "engine/store/image_codec.hpp"
#include "tests/engine/store/temp_folder.hpp"

namespace {

// A 640 x 480 picture file, clear but for an opaque block, or opaque all over.
std::shared_ptr<engine::Texture> PictureFile(const TempFolder& folder, const char* name, bool opaque) {
  const int w = 640, h = 480;
  engine::Texture source(w, h);
  auto& px = source.EditPixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      const bool inside = x >= 100 && x < 300 && y >= 50 && y < 450;
      p[0] = 200, p[1] = 30, p[2] = 60, p[3] = opaque || inside ? 255 : 0;
    }
  auto png = engine::EncodePng(source);
  folder.Write(name, std::string(png.begin(), png.end()));
  return engine::DecodeImageFileOnUse(folder / name, png);
}

// A screen's first frame asks whether each picture is opaque before it draws any: a large
// picture file is surveyed band by band, with no copy made, and answers as its upload does.
TEST(TextureCacheSurvey, ALargePictureFileIsSurveyedWithoutACopyAndAnswersAsItsUpload) {
  SoftwareTarget target;
  SDL_Renderer* renderer = target.renderer;
  ASSERT_TRUE(renderer) << SDL_GetError();
  engine::Log log;
  TempFolder folder;
  {
    engine::SdlTextureCache cache(renderer, log);
    for (bool opaque : {false, true}) {
      auto picture = PictureFile(folder, opaque ? "opaque.png" : "block.png", opaque);
      ASSERT_TRUE(picture);
      const size_t copies = cache.copies();
      ASSERT_TRUE(cache.Survey(picture)) << opaque;
      EXPECT_TRUE(cache.OpacityKnown(picture));
      EXPECT_EQ(cache.copies(), copies) << "surveyed, not uploaded";
      EXPECT_FALSE(picture->decoded());
      const bool surveyedOpaque = cache.Opaque(picture);
      int sx = 0, sy = 0, sw = 0, sh = 0;
      ASSERT_TRUE(cache.Visible(picture, sx, sy, sw, sh));
      EXPECT_EQ(surveyedOpaque, opaque);
      if (!opaque) {
        EXPECT_TRUE(sx == 100 && sy == 50 && sw == 200 && sh == 400) << sx << " " << sy << " " << sw << " " << sh;
      }

      // The upload when it is drawn knows the same.
      picture->pixels();  // held now: the upload reads them, as for any other texture
      picture->EditPixels();  // a new version: what was learnt is for the old one
      EXPECT_FALSE(cache.OpacityKnown(picture));
      EXPECT_FALSE(cache.Survey(picture)) << "pixels held: Get it instead";
      ASSERT_TRUE(cache.Get(picture));
      EXPECT_EQ(cache.Opaque(picture), surveyedOpaque);
      int ux = 0, uy = 0, uw = 0, uh = 0;
      ASSERT_TRUE(cache.Visible(picture, ux, uy, uw, uh));
      EXPECT_TRUE(ux == sx && uy == sy && uw == sw && uh == sh);
    }
    // A small picture is simply uploaded.
    auto small = std::make_shared<engine::Texture>(8, 8, [] { return std::vector<uint8_t>(8 * 8 * 4, 255); });
    EXPECT_FALSE(cache.Survey(small));
  }
}

}  // namespace
