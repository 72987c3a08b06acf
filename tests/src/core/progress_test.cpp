/*
 * Checks how progress kept in preferences is turned into unlocked themes and collected items when
 * the game starts. Each test owns a DataFolder and starts one or two GameRuns on it, so a second
 * run reads what the first one saved. Values are checked through DataManager and GameManager, or
 * directly in the preference store.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/host/fake_host.hpp"
#include "engine/store/preference_store.hpp"
#include "game_fixture.hpp"

namespace {

// Needs a started GameManager, since it walks that manager's theme list; only a stored 1 counts as
// unlocked.
std::set<std::string> UnlockedThemes() {
  std::set<std::string> out;
  for (auto& theme : GameManager::Instance->themes)
    if (DataManager::GetUnlockedTheme(theme->name()) == 1) out.insert(theme->name());
  return out;
}

const std::set<std::string> kDefaults{"Food", "Animal", "Car", "Pop_It", "Dinosaur", "Mystery"};

TEST(Progress, FreshInstallUnlocksExactlyTheSixDefaults) {
  DataFolder data;
  GameRun run(data.path);
  run.Start();
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_EQ(GameManager::Instance->themes.size(), 20u);
  EXPECT_EQ(UnlockedThemes(), kDefaults);
  EXPECT_EQ(run.t.app().prefs().GetInt("alreadyPlay"), 1);
  EXPECT_EQ(run.t.app().time().targetFrameRate(), 60);
  EXPECT_FALSE(run.t.host().multiTouch());
  EXPECT_TRUE(GameManager::Instance->collectedItems.empty());
}

TEST(Progress, ClearedDefaultKeyIsRestoredAtTheNextStart) {
  DataFolder data;
  {
    // The inner block ends this run before the second one opens the same folder.
    GameRun first(data.path);
    first.Start();
    first.t.app().prefs().DeleteKey("Car");
    first.t.app().prefs().Save();
  }
  GameRun second(data.path);
  // Checked before Start, to prove that the key was really missing and that starting the game puts
  // it back.
  EXPECT_FALSE(second.t.app().prefs().HasKey("Car"));
  second.Start();
  EXPECT_EQ(UnlockedThemes(), kDefaults);
}

// Only 1 counts as collected; the rest keep catalogue order, then collection order.
TEST(Progress, CollectedItemsAreRebuiltFromKeysHoldingOne) {
  DataFolder data;
  {
    GameRun first(data.path);
    first.Start();
    DataManager::SetCollectedItem("Lion");  // Animal, saved at once
    DataManager::SetCollectedItem("Burger");
    first.t.app().prefs().SetInt("Bread", 2);
    first.t.app().prefs().SetInt("Cheese", 0);
    first.t.app().prefs().Save();
  }
  GameRun second(data.path);
  second.Start();
  std::vector<std::string> names;
  for (auto& item : GameManager::Instance->collectedItems) names.push_back(item->name());
  // Lion was collected first, yet Burger leads, because Food comes before Animal in the catalogue.
  EXPECT_EQ(names, (std::vector<std::string>{"Burger", "Lion"}));
  // The 2 does not count as collected, but the start leaves it stored as it was.
  EXPECT_EQ(DataManager::GetCollectedItem("Bread"), 2);
}

TEST(Progress, CatalogueItemsComeFromTheThemeFolderAndPointBack) {
  DataFolder data;
  GameRun run(data.path);
  run.Start();
  auto food = GameManager::Instance->FindTheme("Food");
  ASSERT_TRUE(food);
  ASSERT_FALSE(food->items.empty());
  EXPECT_EQ(food->items.front()->name(), "Bread");  // listing order: by asset name
  for (auto& item : food->items) {
    // The link back to the theme has to be locked, so an item does not keep its theme alive.
    EXPECT_EQ(item->itemTheme.lock(), food);
    EXPECT_TRUE(item->itemSprite) << item->name();
  }
  EXPECT_EQ(food->category, ThemeCategory::FoodAndDrink);
  EXPECT_EQ(food->eggShellSprites.size(), 2u);
}

TEST(Progress, CameraPopupFlagWaitsForTheNextSave) {
  DataFolder data;
  GameRun run(data.path);
  run.Start();
  DataManager::SetIsHideCameraPopup();
  EXPECT_EQ(DataManager::GetIsHideCameraPopup(), 1);
  auto& prefs = run.t.app().prefs();
  // A separate store opened on the same file shows what is on disk, while prefs already holds the
  // flag in memory.
  EXPECT_FALSE(engine::PreferenceStore(prefs.file(), run.t.app().log()).HasKey("isHideCameraPopup"));
  prefs.Save();
  EXPECT_EQ(engine::PreferenceStore(prefs.file(), run.t.app().log()).GetInt("isHideCameraPopup"), 1);
}

}  // namespace
