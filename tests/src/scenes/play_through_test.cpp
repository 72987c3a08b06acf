// A child's whole first session, the way the executable runs it, then a second start on
// the same data folder: what was collected is still there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "../flow/main_menu_fixture.hpp"
#include "core/game_manager.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/ui/image.hpp"

namespace {

using menu_test::kPanel;
using menu_test::kViews;
using menu_test::MainMenuApp;

std::filesystem::path FreshDataFolder() {
  auto dir = std::filesystem::temp_directory_path() / ("kiblo-play-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

bool Collected(const std::string& name) {
  auto& items = GameManager::Instance->collectedItems;
  return std::any_of(items.begin(), items.end(), [&](auto& i) { return i && i->name() == name; });
}

}  // namespace

TEST(PlayThrough, FirstSessionCollectsAnItemThatTheNextStartStillHas) {
  const auto data = FreshDataFolder();
  std::string item;
  {
    MainMenuApp game(data);
    auto& t = game.t;
    EXPECT_TRUE(GameManager::Instance->collectedItems.empty());
    game.OpenThemes();  // intro pictures tapped away, then play

    ASSERT_TRUE(t.Tap(kViews + "All themes/Viewport/Content/Food"));
    ASSERT_TRUE(t.RunUntil([&] { return game.scene() == GameScenes::Gameplay; }, 1));
    t.RunFor(0.6);  // the fade-in
    ASSERT_TRUE(game.Active("Canvas/PopupPanel/CameraDialog")) << "the face offer on the first egg screen";
    game.CloseCameraOffer();

    for (int tap = 1; tap <= 4; ++tap) {
      ASSERT_TRUE(t.Tap("Canvas/Egg")) << "tap " << tap;
      t.RunFor(0.3);
    }
    t.RunFor(1.5);  // the reveal is over 1.7 s after the opening tap
    ASSERT_EQ(GameManager::Instance->collectedItems.size(), 1u);
    item = GameManager::Instance->collectedItems[0]->name();
    EXPECT_EQ(t.app().prefs().GetInt(item), 1);
    ASSERT_TRUE(t.Tap("Canvas/Item"));
    t.RunFor(2.1);  // the item flies into the album, the next egg rolls in
    auto* albumImage = game.Find("Canvas/AlbumButton")->GetComponent<engine::Image>();
    ASSERT_NE(albumImage, nullptr);
    EXPECT_EQ(albumImage->sprite, GameManager::Instance->collectionButtonSprite[1]);

    ASSERT_TRUE(t.Tap("Canvas/BackButton"));
    ASSERT_TRUE(t.RunUntil([&] { return game.scene() == GameScenes::MainMenu; }, 1));
    t.RunFor(0.1);
    EXPECT_TRUE(game.Active(kPanel)) << "back from the egg screen, the theme list is open at once";
    t.app().Quit();
  }
  {
    MainMenuApp again(data);
    again.t.RunFor(0.1);
    EXPECT_TRUE(Collected(item)) << item;
    EXPECT_EQ(GameManager::Instance->collectedItems.size(), 1u);
  }
  std::filesystem::remove_all(data);
}
