#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/backend/sdl/sdl_texture_cache.hpp"
#include "engine/image/texture.hpp"
#include "engine/log/log.hpp"
#include "tests/backend/sdl/software_target.hpp"

namespace {

// A texture marked opaque (a video frame just written) is uploaded as opaque and wholly
// visible without its alpha being read; its next edit clears the mark, and what the upload
// learns is then read from the pixels again.
TEST(TextureOpaqueHint, AMarkedFrameIsOpaqueUntilItsNextEdit) {
  SoftwareTarget target;
  SDL_Renderer* renderer = target.renderer;
  ASSERT_TRUE(renderer) << SDL_GetError();
  engine::Log log;
  {
    engine::SdlTextureCache cache(renderer, log);
    auto frame = std::make_shared<engine::Texture>(40, 30);
    for (auto& byte : frame->EditPixels()) byte = 255;
    frame->SetOpaque(true);
    ASSERT_TRUE(cache.Get(frame));
    EXPECT_TRUE(cache.Opaque(frame));
    int x = -1, y = -1, w = 0, h = 0;
    ASSERT_TRUE(cache.Visible(frame, x, y, w, h));
    EXPECT_TRUE(x == 0 && y == 0 && w == 40 && h == 30) << x << " " << y << " " << w << " " << h;

    auto& pixels = frame->EditPixels();  // clear but for the top-left pixel: looked at again
    EXPECT_FALSE(frame->opaque());
    std::fill(pixels.begin(), pixels.end(), 0);
    pixels[3] = 255;
    ASSERT_TRUE(cache.Get(frame));
    EXPECT_FALSE(cache.Opaque(frame));
    ASSERT_TRUE(cache.Visible(frame, x, y, w, h));
    EXPECT_TRUE(x == 0 && y == 0 && w == 1 && h == 1) << x << " " << y << " " << w << " " << h;
  }
}

}  // namespace
