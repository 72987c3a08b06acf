#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../flow/main_menu_fixture.hpp"
#include "album_fixture.hpp"
#include "collection/grid_control_size.hpp"
#include "core/data_manager.hpp"
#include "core/game_events.hpp"
#include "engine/ui/animation_clip_player.hpp"
#include "engine/ui/particle_effect.hpp"
#include "flow/theme_button_controller.hpp"

namespace album_test {
namespace {

const engine::Color kBlack = CollectionViewManager::SilhouetteColor;
const engine::Color kWhite = CollectionViewManager::CollectedColor;

// The album opens on the played theme's page; previous and next wrap round; closing goes
// back to the played theme's page for the next opening, asks for an interstitial and shows
// the banner again.
TEST(Album, OpensOnThePlayedThemeAndStepsRound) {
  AlbumApp a;
  a.Enter("Car");
  EXPECT_FALSE(a.Active(kAlbum));
  ASSERT_EQ(a.album().collections.size(), a.game().themes.size());
  a.Open();
  EXPECT_EQ(a.Shown(), "Car");
  EXPECT_EQ(a.ads.bannersHidden, 1);
  auto* icon = a.t.Find(kAlbum + "/Header/ThemeIcon")->GetComponent<engine::Image>();
  EXPECT_EQ(icon->sprite, a.game().FindTheme("Car")->themeIcon);
  a.Press("NextButton");
  EXPECT_EQ(a.Shown(), "Pop_It");
  EXPECT_EQ(icon->sprite, a.game().FindTheme("Pop_It")->themeIcon);
  EXPECT_TRUE(a.t.Find(kAlbum + "/NextButton")->GetComponent<engine::AnimationClipPlayer>()->isPlaying());

  const int interstitials = a.ads.interstitialsAsked, banners = a.ads.bannersShown;
  const size_t logged = a.Events("show_inter_ads");
  a.Close();
  EXPECT_EQ(a.ads.interstitialsAsked, interstitials + 1);
  EXPECT_EQ(a.ads.bannersShown, banners + 1);
  EXPECT_EQ(a.Events("show_inter_ads"), logged + 1);
  a.Open();
  EXPECT_EQ(a.Shown(), "Car");
}

TEST(Album, PreviousFromTheFirstPageAndNextFromTheLast) {
  AlbumApp a;
  a.Enter("Food");
  a.Open();
  EXPECT_EQ(a.Shown(), "Food");
  const int last = static_cast<int>(a.game().themes.size()) - 1;
  a.Press("PreviousButton");
  EXPECT_EQ(a.album().currentCollectionID, last);
  EXPECT_EQ(a.Shown(), a.game().themes[static_cast<size_t>(last)]->name());
  a.Press("NextButton");
  EXPECT_EQ(a.album().currentCollectionID, 0);
  EXPECT_EQ(a.Shown(), "Food");
}

// Every page gets a cell per item of its theme, in the theme's order and named after it, in
// black, and ruled lines 390 apart: 4 up to 11 items, then one more than its rows of 3.
TEST(Album, CellsAndLinesMadeOnTheFirstOpening) {
  AlbumApp a;
  a.Enter("Food");
  EXPECT_EQ(a.t.Find(Cells("Food"))->childCount(), 0u) << "nothing before the first opening";
  a.Open();
  struct Case {
    const char* theme;
    size_t items;
    int lines;
  };
  for (Case c : {Case{"Dinosaur", 11, 4}, Case{"Pop_It", 12, 5}, Case{"Food", 13, 6}}) {
    SCOPED_TRACE(c.theme);
    auto theme = a.game().FindTheme(c.theme);
    ASSERT_EQ(theme->items.size(), c.items);
    engine::SceneObject* cells = a.t.Find(Cells(c.theme));
    ASSERT_EQ(cells->childCount(), c.items);
    for (size_t i = 0; i < c.items; ++i) {
      EXPECT_EQ(cells->child(i)->name(), theme->items[i]->name());
      EXPECT_EQ(cells->child(i)->GetComponent<engine::Image>()->sprite, theme->items[i]->itemSprite);
    }
    engine::SceneObject* lines = a.t.Find(Lines(c.theme));
    ASSERT_EQ(static_cast<int>(lines->childCount()), c.lines);
    EXPECT_EQ(CollectionViewManager::LineCount(c.items), c.lines);
    for (size_t k = 0; k < lines->childCount(); ++k) {
      const engine::Vec3 p = lines->child(k)->transform().localPosition();
      EXPECT_FLOAT_EQ(p.x, 0);
      EXPECT_FLOAT_EQ(p.y, -390.0f * static_cast<float>(k + 1));
      EXPECT_FLOAT_EQ(p.z, 0);
    }
    // The scrolling content is as tall as the grid.
    auto* content = a.t.Find(Page(c.theme) + "/Viewport/Content")->rectTransform();
    EXPECT_EQ(content->sizeDelta(), cells->rectTransform()->sizeDelta());
  }
  // Rows below the screen's edge come up with a drag.
  auto* foodContent = a.t.Find(Page("Food") + "/Viewport/Content")->rectTransform();
  const float top = foodContent->anchoredPosition().y;
  a.t.Drag({960, 900}, {960, 500}, 0.3);
  EXPECT_GT(foodContent->anchoredPosition().y, top + 100);
  a.Close();
  a.Open();
  EXPECT_EQ(a.t.Find(Cells("Food"))->childCount(), 13u) << "made once";
  EXPECT_EQ(a.t.Find(Lines("Food"))->childCount(), 6u);
}

// Collected items of a page's theme show in their colours, once; an item of another theme
// colours nothing there; a coloured cell never turns black again.
TEST(Album, CollectedItemsInColourOnTheirOwnPageOnly) {
  AlbumApp a;
  a.Enter("Food");
  auto food = a.game().FindTheme("Food");
  auto animal = a.game().FindTheme("Animal");
  auto& collected = a.game().collectedItems;
  collected = {food->items[1], animal->items[0], food->items[1]};
  a.Open();
  for (auto& item : food->items) {
    SCOPED_TRACE(item->name());
    EXPECT_EQ(a.CellColor("Food", item->name()), item == food->items[1] ? kWhite : kBlack);
  }
  EXPECT_EQ(a.view("Food").curThemesCollectedItem, (std::vector<std::shared_ptr<Item>>{food->items[1]}));
  EXPECT_EQ(a.CellColor("Animal", animal->items[0]->name()), kWhite) << "hidden pages are filled too";
  EXPECT_EQ(a.view("Animal").curThemesCollectedItem.size(), 1u);
  a.Close();
  collected.clear();
  a.Open();
  EXPECT_EQ(a.CellColor("Food", food->items[1]->name()), kWhite);
}

// A locked theme's page is dimmed to 100/255 with the padlock; a tap on one of its cells
// with no video ready raises OnLoadAdsFailed once and the no-video dialog shows over the album.
TEST(Album, LockedPageDimmedAndNoVideoSaysSo) {
  AlbumApp a;
  a.Enter("Food");
  a.Open();
  EXPECT_EQ(a.view("Food").collectionImage->color, kWhite);
  EXPECT_FALSE(a.t.Find(Page("Food") + "/Padlock")->activeSelf());
  CollectionViewManager& garden = a.view("Garden");
  EXPECT_FALSE(garden.isUnlocked);
  EXPECT_EQ(garden.collectionImage->color, CollectionViewManager::LockedColor);
  EXPECT_FLOAT_EQ(garden.collectionImage->color.r, 100 / 255.0f);
  EXPECT_TRUE(garden.lockImage->object().activeSelf());
  EXPECT_EQ(garden.lockImage->sprite, a.game().lockSprite[1]);

  a.Press("PreviousButton");
  ASSERT_EQ(a.Shown(), "Garden");
  int failed = 0;
  auto id = GameEvents::OnLoadAdsFailed.Add([&] { ++failed; });
  const std::string cell = Cells("Garden") + "/" + a.game().FindTheme("Garden")->items[0]->name();
  ASSERT_TRUE(a.t.Tap(cell));
  GameEvents::OnLoadAdsFailed.Remove(id);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(a.Active("Canvas/PopupPanel/AdsDialog"));
  EXPECT_TRUE(a.ads.rewardVideos.empty());
  a.t.Step();
  EXPECT_TRUE(a.t.Find(cell)->GetComponent<engine::AnimationClipPlayer>()->isPlaying()) << "the cell still wiggles";
  // On an open page a tap only wiggles.
  ASSERT_TRUE(a.t.Tap("Canvas/PopupPanel/AdsDialog/CloseButton"));
  a.Press("NextButton");
  failed = 0;
  id = GameEvents::OnLoadAdsFailed.Add([&] { ++failed; });
  ASSERT_TRUE(a.t.Tap(Cells("Food") + "/" + a.game().FindTheme("Food")->items[0]->name()));
  GameEvents::OnLoadAdsFailed.Remove(id);
  EXPECT_EQ(failed, 0);
}

// Closing a dialog on the egg screen refreshes every page's lock, shown or hidden.
TEST(Album, ClosingADialogRefreshesEveryPagesLock) {
  AlbumApp a;
  a.Enter("Food");
  a.Open();
  a.Press("PreviousButton");
  ASSERT_TRUE(a.t.Tap(Cells("Garden") + "/" + a.game().FindTheme("Garden")->items[0]->name()));
  ASSERT_TRUE(a.Active("Canvas/PopupPanel/AdsDialog"));
  DataManager::SetUnlockedTheme("Garden");
  DataManager::SetUnlockedTheme("Sea_Life");
  EXPECT_FALSE(a.view("Garden").isUnlocked);
  ASSERT_TRUE(a.t.Tap("Canvas/PopupPanel/AdsDialog/CloseButton"));
  for (const char* theme : {"Garden", "Sea_Life"}) {
    SCOPED_TRACE(theme);
    EXPECT_TRUE(a.view(theme).isUnlocked);
    EXPECT_EQ(a.view(theme).collectionImage->color, kWhite);
    EXPECT_FALSE(a.view(theme).lockImage->object().activeSelf());
  }
  EXPECT_FALSE(a.view("Bugs").isUnlocked);
}

// Opening the album stops the egg screen's celebration and clears its particles.
TEST(Album, OpeningStopsTheItemParticles) {
  AlbumApp a;
  a.Enter("Food");
  a.TapEgg(4);
  a.t.RunFor(0.7);
  bool any = false;
  for (auto& effect : a.panel().itemParticle) any = any || (effect && effect->isEmitting());
  ASSERT_TRUE(any);
  a.Open();
  for (auto& effect : a.panel().itemParticle) {
    EXPECT_FALSE(effect->isEmitting());
    EXPECT_EQ(effect->particleCount(), 0);
  }
}

// A theme unlocked from its album page is the theme's own unlock: the page opens at once,
// and the theme's button in the theme list shows it open. A video closed before its reward
// changes nothing.
TEST(Album, UnlockingAPageUnlocksTheThemeButton) {
  menu_test::MainMenuApp m;
  AdsDouble& ads = AdsDouble::Install(m.t);
  m.t.app().prefs().SetInt(DataManager::HideCameraPopupKey, 1);
  m.OpenThemes();
  ASSERT_TRUE(m.t.Tap(menu_test::kViews + "All themes/Viewport/Content/Food"));
  ASSERT_TRUE(m.t.RunUntil([&] { return m.scene() == GameScenes::Gameplay; }, 1));
  m.t.RunFor(0.6);
  ASSERT_TRUE(m.t.Tap("Canvas/AlbumButton"));
  m.t.Step();
  ASSERT_TRUE(m.t.Tap(kAlbum + "/PreviousButton"));
  m.t.Step();
  auto& garden = *m.Find(Page("Garden"))->GetComponent<CollectionViewManager>();
  const std::string cell = Cells("Garden") + "/" + m.game().FindTheme("Garden")->items[0]->name();
  ads.rewardReady = true;

  ASSERT_TRUE(m.t.Tap(cell));
  ASSERT_EQ(ads.rewardVideos.size(), 1u);
  EXPECT_FALSE(ads.rewardVideos.back().onClosed) << "the page waits for the reward only";
  ads.rewardVideos.clear();  // closed before its reward
  EXPECT_FALSE(garden.isUnlocked);
  EXPECT_EQ(DataManager::GetUnlockedTheme("Garden"), 0);

  ASSERT_TRUE(m.t.Tap(cell));
  ads.EarnReward();
  EXPECT_EQ(DataManager::GetUnlockedTheme("Garden"), 1);
  EXPECT_TRUE(garden.isUnlocked);
  EXPECT_FALSE(garden.lockImage->object().activeSelf());
  EXPECT_EQ(garden.collectionImage->color, kWhite);
  EXPECT_EQ(m.Events("show_reward_ads"), 1u);
  ASSERT_TRUE(m.t.Tap(cell));
  EXPECT_TRUE(ads.rewardVideos.empty()) << "an open page offers nothing";

  ASSERT_TRUE(m.t.Tap(kAlbum + "/BackButton"));
  m.t.Step();
  ASSERT_TRUE(m.t.Tap("Canvas/BackButton"));
  ASSERT_TRUE(m.t.RunUntil([&] { return m.scene() == GameScenes::MainMenu; }, 1));
  m.t.Step();
  m.t.Step();
  const std::string button = menu_test::kViews + "All themes/Viewport/Content/Garden";
  ASSERT_TRUE(m.Find(button));
  EXPECT_FALSE(m.Find(button + "/Padlock")->activeSelf());
  EXPECT_FALSE(m.Find(button)->GetComponent<ThemeButtonController>()->isLocked);
}

}  // namespace
}  // namespace album_test
