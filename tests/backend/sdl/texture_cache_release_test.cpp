#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backend/sdl/sdl_texture_cache.hpp"
#include "engine/image/texture.hpp"
#include "engine/log/log.hpp"
#include "tests/backend/sdl/software_target.hpp"

namespace {

// A small picture's own copy outlives a gap off the screen when it is drawn itself (an
// animation's frame coming round), but goes soon after it leaves the screen when it was
// shown only through shaped copies (a screen left behind); its number stays meanwhile.
TEST(TextureCacheRelease, ACopyShownOnlyThroughShapedCopiesGoesOnceItLeavesTheScreen) {
  SoftwareTarget target;
  SDL_Renderer* renderer = target.renderer;
  ASSERT_TRUE(renderer) << SDL_GetError();
  engine::Log log;
  struct Case {
    const char* what;
    bool drawnItself;  // while on the screen, each frame
    int offFrames;     // then off the screen
    bool kept;
  };
  const Case cases[] = {
      {"drawn itself, off for a while", true, 20, true},
      {"shaped only, still on the screen", false, 0, true},
      {"shaped only, off for a frame", false, 1, false},
      {"shaped only, off for long", false, 20, false},
  };
  for (const Case& c : cases) {
    engine::SdlTextureCache cache(renderer, log);
    auto picture = std::make_shared<engine::Texture>(32, 32, std::vector<uint8_t>(32 * 32 * 4, 200));
    ASSERT_TRUE(cache.Get(picture)) << c.what;  // uploaded to be drawn, or to make a shape from
    const uint64_t id = cache.Id(picture);
    cache.Sweep();
    for (int frame = 0; frame < 5; ++frame) {  // on the screen
      if (c.drawnItself) cache.Get(picture);
      else cache.Id(picture);
      cache.Sweep();
    }
    for (int frame = 0; frame < c.offFrames; ++frame) cache.Sweep();
    EXPECT_EQ(cache.copies(), c.kept ? 1u : 0u) << c.what;
    EXPECT_EQ(cache.Id(picture), id) << c.what << ": still the same picture for its shaped copies";
    EXPECT_TRUE(cache.Get(picture)) << c.what << ": uploaded again when needed";
  }
}

}  // namespace
