#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "main_menu_fixture.hpp"
#include "tests/src/ads/ads_double.hpp"

namespace {

using menu_test::MainMenuApp;

// How the menu was reached decides what it shows: the intro on the first visit of every run
// of the app, the theme list at once when coming back from the egg screen.
TEST(MainMenu, IntroOnTheFirstVisitOfEachRunOnly) {
  auto data = std::filesystem::temp_directory_path() / ("kiblo-menu-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  struct Case {
    const char* how;
    bool backFromEggScreen;
    bool intro;
  };
  for (Case c : {Case{"fresh install", false, true}, Case{"second start, same data", false, true},
                 Case{"back from the egg screen", true, false}}) {
    SCOPED_TRACE(c.how);
    MainMenuApp m(data);
    if (c.backFromEggScreen) m.BackFromEggScreen();
    m.t.Step();
    EXPECT_EQ(m.Active("Canvas/IntroDialog"), c.intro);
    EXPECT_EQ(m.Active("IntroVideo"), c.intro);
    EXPECT_EQ(m.Active(menu_test::kPanel), !c.intro);
    EXPECT_TRUE(m.Active("Canvas/SceneFader"));
  }
  std::filesystem::remove_all(data);
}

// Each opening of the theme list logs show_inter_ads; only later visits ask for an
// interstitial (and hide the banner).
TEST(MainMenu, InterstitialAskedOnLaterVisitsOnly) {
  MainMenuApp m;
  AdsDouble& ads = AdsDouble::Install(m.t);
  m.OpenThemes();
  EXPECT_EQ(m.Events("show_inter_ads"), 1u);
  ASSERT_TRUE(m.t.Tap(menu_test::kPanel + "/BackButton"));
  m.t.Step();
  EXPECT_FALSE(m.Active(menu_test::kPanel));
  ASSERT_TRUE(m.t.Tap("Canvas/MainMenuPanel/PlayButton"));
  m.t.Step();
  EXPECT_EQ(m.Events("show_inter_ads"), 2u);
  EXPECT_EQ(ads.interstitialsAsked, 0);

  m.BackFromEggScreen();  // opens the list at once
  EXPECT_TRUE(m.Active(menu_test::kPanel));
  EXPECT_EQ(m.Events("show_inter_ads"), 3u);
  EXPECT_EQ(ads.interstitialsAsked, 2);  // the egg screen's on entry, then the menu's
  EXPECT_GE(ads.bannersHidden, 1);
  ASSERT_TRUE(m.t.Tap(menu_test::kPanel + "/BackButton"));
  m.t.Step();
  ASSERT_TRUE(m.t.Tap("Canvas/MainMenuPanel/PlayButton"));
  m.t.Step();
  EXPECT_TRUE(m.Active(menu_test::kPanel));
  EXPECT_EQ(m.Events("show_inter_ads"), 4u);
  EXPECT_EQ(ads.interstitialsAsked, 3);
}

// The intro pictures cover the menu: play cannot be pressed through them.
TEST(MainMenu, PlayIsUnderTheIntroPictures) {
  MainMenuApp m;
  m.t.Tap("Canvas/MainMenuPanel/PlayButton");
  m.t.RunFor(0.2);
  EXPECT_FALSE(m.Active(menu_test::kPanel));
  EXPECT_EQ(m.Events("show_inter_ads"), 0u);
}

}  // namespace
