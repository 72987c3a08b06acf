// The game's ad asks end to end: the real facade and AdMob client over the test-ad network
// (answering at once), its drawn test ads tapped as a player taps them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "ads/ads_manager.hpp"
#include "collection/collection_view_manager.hpp"
#include "core/data_manager.hpp"
#include "core/game_manager.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/screen_mapping.hpp"
#include "engine/ui/text.hpp"
#include "flow/theme_button_controller.hpp"
#include "main_menu_fixture.hpp"
#include "platform/ads/test_ad_network.hpp"

namespace {

using menu_test::kViews;

const std::string kFull = "TestAdScreens/FullScreen";
const std::string kBanner = "TestAdScreens/Banner";
const std::string kAlbum = "Canvas/CollectionPanel";

platform::ads::TestAdBehaviour Instant() {
  platform::ads::TestAdBehaviour instant;
  instant.loadDelay = std::chrono::milliseconds(0);
  return instant;
}

struct AdsGame : menu_test::MainMenuApp {
  platform::ads::TestAdNetwork& net = *Orvik::Common::AppLink::ads();

  AdsGame() : MainMenuApp({}, Instant()) {
    t.app().prefs().SetInt(DataManager::HideCameraPopupKey, 1);  // the face offer is not the subject
    Settle(3);
  }
  // Frames once the network has delivered everything it will.
  void Settle(int frames = 2) {
    for (int i = 0; i < frames; ++i) {
      ASSERT_TRUE(net.WaitUntilIdle());
      t.Step();
    }
  }
  std::string FullScreenFormat() {
    if (!Active(kFull)) return "";
    return Find(kFull + "/Format")->GetComponent<engine::Text>()->text;
  }
  // The player watches the shown test video for `seconds`, then closes it.
  void Watch(double seconds) {
    t.RunFor(seconds);
    ASSERT_TRUE(t.Tap(kFull + "/CloseButton"));
    Settle();
  }
  void EnterEggScreen(const std::string& button = "Food") {
    ASSERT_TRUE(t.Tap(kViews + "All themes/Viewport/Content/" + button));
    ASSERT_TRUE(t.RunUntil([&] { return scene() == GameScenes::Gameplay; }, 1));
    t.RunFor(0.6);
    Settle();
  }
  std::string ThemeButton(const std::string& name) { return kViews + "Creature/Viewport/Content/" + name; }
  void SelectCreatures() {
    ASSERT_TRUE(t.Tap(menu_test::kPanel + "/Categories/Creature"));
    t.Step();
  }
  // The top and bottom of an object's rectangle on the screen, in pixels from the top.
  std::pair<float, float> ScreenSpan(const engine::SceneObject& o) {
    const engine::Rect r = o.rectTransform()->rect();
    engine::Canvas* canvas = engine::Canvas::RootCanvasOf(o);
    const auto m = canvas->mapping();
    float top = 1e9f, bottom = -1e9f;
    for (engine::Vec2 corner : {r.min(), r.max()}) {
      const engine::Vec2 world = o.transform().localToWorld().Apply(engine::Vec3(corner)).xy();
      const float y = m.WorldToScreen(world).y;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    return {top, bottom};
  }
};

// On entry the egg screen asks for an interstitial, which covers it until closed; then the
// banner shows at the bottom, clear of everything a child taps, and the album and the face
// panel hide it while they are open.
TEST(AdsInGame, TheEggScreenShowsAnInterstitialThenTheBannerBelowEverythingTappable) {
  AdsGame g;
  // A 1280 x 720 window, the banner's points scaled for it as the network does at start.
  g.t.host().width = 1280;
  g.t.host().height = 720;
  g.net.SetPixelsPerPoint(720 / 400.0f);
  ASSERT_EQ(g.Find("Ads/AdsManager"), &Orvik::Ads::AdsManager::Instance()->object());  // under the bootstrap
  g.OpenThemes();
  EXPECT_EQ(g.net.CountCalls("Interstitial.Show"), 0);  // not on the first visit's menu
  g.EnterEggScreen();
  EXPECT_EQ(g.net.CountCalls("Interstitial.Show"), 1);
  EXPECT_EQ(g.FullScreenFormat(), "Interstitial");
  EXPECT_FALSE(g.t.Tap("Canvas/BackButton")) << "the ad takes the taps";
  g.Watch(1);
  EXPECT_EQ(g.FullScreenFormat(), "");
  EXPECT_EQ(g.t.app().time().timeScale(), 1);

  ASSERT_TRUE(g.Active(kBanner));
  EXPECT_EQ(g.net.CountCalls("Banner.Show"), 1);
  EXPECT_GT(Orvik::Ads::AdsManager::Instance()->GetBannerHeight(), 0);
  const float bannerTop = g.ScreenSpan(*g.Find(kBanner)).first;
  EXPECT_NEAR(g.ScreenSpan(*g.Find(kBanner)).second, 720, 1) << "at the bottom edge";
  // (The album and the face panel hide the banner, so only the screen under it and its
  // dialogs count.)
  for (const char* path : {"Canvas/Egg", "Canvas/Item", "Canvas/BackButton", "Canvas/AlbumButton", "Canvas/FaceButton",
                           "Canvas/PopupPanel/CameraDialog/AcceptButton", "Canvas/PopupPanel/CameraDialog/RefuseButton",
                           "Canvas/PopupPanel/AdsDialog/CloseButton"})
    EXPECT_LT(g.ScreenSpan(*g.Find(path)).second, bannerTop) << path << " lies under the banner";

  ASSERT_TRUE(g.t.Tap("Canvas/AlbumButton"));
  g.Settle();
  EXPECT_FALSE(g.Active(kBanner));
  ASSERT_TRUE(g.t.Tap(kAlbum + "/BackButton"));
  g.Settle();
  EXPECT_TRUE(g.Active(kBanner));
  EXPECT_EQ(g.net.CountCalls("Interstitial.Show"), 1) << "closing the album within the spacing shows none";

  ASSERT_TRUE(g.t.Tap("Canvas/FaceButton"));
  g.Settle();
  EXPECT_FALSE(g.Active(kBanner));
}

// A locked theme: its rewarded video watched to the reward unlocks, stores, logs and opens it
// (with no interstitial after); closed early, nothing changes.
TEST(AdsInGame, ALockedThemeOpensByARewardedVideoWatchedToItsEnd) {
  for (bool watched : {true, false}) {
    AdsGame g;
    g.OpenThemes();
    g.SelectCreatures();
    const std::string button = g.ThemeButton("Sea Life");
    ASSERT_TRUE(g.t.Tap(button));
    g.Settle();
    EXPECT_EQ(g.FullScreenFormat(), "Rewarded video");
    g.Watch(watched ? 5.5 : 2);
    EXPECT_EQ(DataManager::GetUnlockedTheme("Sea_Life"), watched ? 1 : 0) << watched;
    EXPECT_EQ(g.Events("show_reward_ads"), watched ? 1u : 0u);
    if (!watched) {
      g.t.RunFor(1);
      EXPECT_EQ(g.scene(), GameScenes::MainMenu);
      EXPECT_TRUE(g.Active(button + "/Padlock"));
      continue;
    }
    EXPECT_FALSE(g.Active(button + "/Padlock"));
    ASSERT_TRUE(g.t.RunUntil([&] { return g.scene() == GameScenes::Gameplay; }, 1));
    EXPECT_TRUE(g.game().isJustShowRewardVideo);
    g.t.RunFor(0.6);
    g.Settle();
    EXPECT_EQ(g.game().currentTheme->name(), "Sea_Life");
    EXPECT_EQ(g.net.CountCalls("Interstitial.Show"), 0) << "no interstitial right after a video";
    EXPECT_TRUE(g.Active(kBanner));
  }
}

// A locked album page, the same way: watched to the reward, the page and the theme open;
// closed early, the page stays locked.
TEST(AdsInGame, ALockedAlbumPageOpensByARewardedVideoWatchedToItsEnd) {
  for (bool watched : {true, false}) {
    AdsGame g;
    g.OpenThemes();
    g.EnterEggScreen();
    g.Watch(1);  // the entry's interstitial
    ASSERT_TRUE(g.t.Tap("Canvas/AlbumButton"));
    g.t.Step();
    ASSERT_TRUE(g.t.Tap(kAlbum + "/PreviousButton"));
    g.t.Step();
    auto& garden = *g.Find(kAlbum + "/Pages/Garden Collection")->GetComponent<CollectionViewManager>();
    ASSERT_FALSE(garden.isUnlocked);
    const std::string cell =
        kAlbum + "/Pages/Garden Collection/Viewport/Content/Items/" + g.game().FindTheme("Garden")->items[0]->name();
    ASSERT_TRUE(g.t.Tap(cell));
    g.Settle();
    EXPECT_EQ(g.FullScreenFormat(), "Rewarded video");
    g.Watch(watched ? 5.5 : 2);
    EXPECT_EQ(DataManager::GetUnlockedTheme("Garden"), watched ? 1 : 0) << watched;
    EXPECT_EQ(garden.isUnlocked, watched);
    EXPECT_EQ(garden.lockImage->object().activeSelf(), !watched);
    EXPECT_EQ(g.Events("show_reward_ads"), watched ? 1u : 0u);
  }
}

}  // namespace
