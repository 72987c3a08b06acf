// The committed test-ads and unlock script, run by the executable as a reviewer runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/image_codec.hpp"
#include "executable_fixture.hpp"

namespace {

struct Rgb {
  int r, g, b;
};

class UnlockScript : public ExecutableFixture {
 protected:
  UnlockScript() : ExecutableFixture("kiblo-unlock-") {}

  static Rgb At(const engine::Texture& shot, int x, int y) {
    const uint8_t* p = &shot.pixels()[(static_cast<size_t>(y) * static_cast<size_t>(shot.width()) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool Near(Rgb p, Rgb q) { return std::abs(p.r - q.r) < 10 && std::abs(p.g - q.g) < 10 && std::abs(p.b - q.b) < 10; }
};

// The test ads' own colours (1280 x 720 pixels): the full-screen ad's navy and the banner's.
constexpr Rgb kFullScreen{26, 31, 61}, kBanner{41, 51, 92};

// Every screen is written; the full-screen test ads cover everything, the banner lies along
// the bottom edge of the egg screen only, and both unlocks are kept.
TEST_F(UnlockScript, RecordsTheTestAdsAndBothUnlocks) {
  ASSERT_EQ(Run("--headless --network online --test-ads delay=0 --script '" KIBLO_SCRIPTS "/unlock_by_video.txt'"), 0)
      << Err();
  const char* screens[] = {"ads-1-interstitial-over-egg-screen.png", "ads-2-egg-screen-with-banner.png",
                           "ads-3-rewarded-video.png",               "ads-4-unlocked-theme-open.png",
                           "ads-5-theme-list-unlocked.png",          "ads-6-album-locked-page.png",
                           "ads-7-album-rewarded-video.png",         "ads-8-album-page-unlocked.png"};
  std::vector<std::shared_ptr<engine::Texture>> shots;
  for (const char* name : screens) {
    shots.push_back(Shot(name));
    ASSERT_TRUE(shots.back()) << name;
    ASSERT_EQ(shots.back()->width(), 1280);
  }
  for (int i : {0, 2, 6}) {
    EXPECT_TRUE(Near(At(*shots[static_cast<size_t>(i)], 100, 600), kFullScreen)) << screens[i];
    EXPECT_TRUE(Near(At(*shots[static_cast<size_t>(i)], 640, 700), kFullScreen)) << screens[i];
  }
  for (int i : {1, 3}) {
    EXPECT_TRUE(Near(At(*shots[static_cast<size_t>(i)], 100, 700), kBanner)) << screens[i];
    EXPECT_FALSE(Near(At(*shots[static_cast<size_t>(i)], 100, 600), kBanner)) << screens[i];
  }
  for (int i : {4, 5, 7}) EXPECT_FALSE(Near(At(*shots[static_cast<size_t>(i)], 100, 700), kBanner)) << screens[i];
  EXPECT_NE(shots[1]->pixels(), shots[3]->pixels()) << "another theme's egg";
  EXPECT_NE(shots[5]->pixels(), shots[7]->pixels()) << "the page is no longer dimmed";
  EXPECT_GT(At(*shots[7], 260, 600).r, 230) << "a cream page";

  std::ifstream prefs(dir / "data" / "preferences.json");
  std::string text{std::istreambuf_iterator<char>(prefs), {}};
  EXPECT_NE(text.find("\"Sea_Life\": 1"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Garden\": 1"), std::string::npos) << text;
  size_t rewards = 0;
  for (size_t at = Err().find("show_reward_ads"); at != std::string::npos; at = Err().find("show_reward_ads", at + 1))
    ++rewards;
  EXPECT_EQ(rewards, 2u) << Err();
}

}  // namespace
