#include <gtest/gtest.h>

#include <string>

#include "tests/src/ads/zubo/ad_screens_camera.hpp"
#include "tests/src/ads/zubo/ad_screens_fixture.hpp"

namespace {

// Pictures of each screen for review, drawn by the software renderer into
// <test folder>/zubo-screens/: the interstitial counting down and closeable, the rewarded
// video playing, its stop question and its end card, in both orientations.
struct Shots {
  AdScreensRun run;
  AdScreensCamera camera;

  Shots(int w, int h) : run(w, h), camera(run.t, w, h, w > h ? "landscape" : "portrait") {}
  void Take(const std::string& name) { camera.Take(name); }
};

TEST(ZuboAdScreensShots, EachScreenInEachState) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    Shots shots(w, h);
    auto& run = shots.run;
    ASSERT_TRUE(run.inventory->ShowInterstitial(nullptr));
    run.t.RunFor(2.0);
    shots.Take("1 interstitial counting down");
    run.t.RunFor(3.2);
    shots.Take("2 interstitial closeable");
    EXPECT_TRUE(run.Tap(run.Inter(), "CloseButton"));

    ASSERT_TRUE(run.inventory->ShowRewardVideo(nullptr, nullptr));
    run.t.RunFor(3.0);
    shots.Take("3 rewarded video playing");
    run.t.RunFor(7.0);
    EXPECT_TRUE(run.Tap(run.Video(), "CloseButton"));
    shots.Take("4 rewarded stop question");
    EXPECT_TRUE(run.Tap(run.Video(), "StopPopup/Dialog/ResumeButton"));
    run.t.RunFor(21.0);
    shots.Take("5 rewarded end card");
  }
}

}  // namespace
