#include <gtest/gtest.h>

#include <vector>

#include "core/audio_manager.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/video/video_player.hpp"
#include "flow/video_controller.hpp"
#include "main_menu_fixture.hpp"

namespace {

using menu_test::MainMenuApp;

bool MusicPlaying() {
  Sound* bgm = AudioManager::Instance->Find("BGM");
  return bgm && bgm->source && bgm->source->isPlaying();
}

// At the clip's end the video fades away over a second, whatever the curve, and then the
// music starts and the video's object goes.
TEST(IntroVideo, MusicOneSecondAfterTheEnd) {
  struct Case {
    const char* name;
    std::vector<engine::Keyframe> curve;  // empty: the content's
  };
  for (const Case& c : {Case{"content curve", {}}, Case{"flat curve", {{0, 1}, {1, 1}}}, Case{"one key", {{0.5f, 0.2f}}}}) {
    SCOPED_TRACE(c.name);
    MainMenuApp m;
    auto* controller = m.Find("IntroVideo")->GetComponent<VideoController>();
    auto* player = m.Find("IntroVideo")->GetComponent<engine::VideoPlayer>();
    ASSERT_TRUE(controller && player);
    if (!c.curve.empty()) controller->introFaderCurve = engine::AnimationCurve(c.curve);
    int ends = 0;
    player->loopPointReached.Add([&](engine::VideoPlayer&) { ++ends; });
    ASSERT_TRUE(m.t.RunUntil([&] { return ends > 0; }, menu_test::kIntroSeconds + 1));
    EXPECT_FALSE(MusicPlaying());
    m.t.RunFor(0.9);
    EXPECT_FALSE(MusicPlaying());
    EXPECT_TRUE(m.Active("IntroVideo"));
    m.t.RunFor(0.15);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_FALSE(m.Active("IntroVideo"));
  }
}

// The fade follows the content's curve from time left 1 to 0: the camera alpha falls.
TEST(IntroVideo, CameraAlphaFollowsTheCurve) {
  MainMenuApp m;
  auto* player = m.Find("IntroVideo")->GetComponent<engine::VideoPlayer>();
  int ends = 0;
  player->loopPointReached.Add([&](engine::VideoPlayer&) { ++ends; });
  ASSERT_TRUE(m.t.RunUntil([&] { return ends > 0; }, menu_test::kIntroSeconds + 1));
  EXPECT_GT(player->targetCameraAlpha(), 0.95f);
  m.t.RunFor(0.5);  // time left about 0.5: the content's curve gives 0.55 there
  EXPECT_NEAR(player->targetCameraAlpha(), 0.55f, 0.06f);
  m.t.RunFor(0.45);
  EXPECT_LT(player->targetCameraAlpha(), 0.1f);
}

// Back from the egg screen the video never plays and no music is started by it.
TEST(IntroVideo, HiddenOnLaterVisits) {
  MainMenuApp m;
  m.BackFromEggScreen();
  m.t.RunFor(menu_test::kIntroSeconds + 2);
  EXPECT_FALSE(m.Active("IntroVideo"));
  EXPECT_FALSE(MusicPlaying());
}

}  // namespace
