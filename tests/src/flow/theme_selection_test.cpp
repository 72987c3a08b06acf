#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_manager.hpp"
#include "core/game_events.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "flow/theme_button_controller.hpp"
#include "main_menu_fixture.hpp"

namespace {

using menu_test::kViews;
using menu_test::MainMenuApp;

const std::vector<std::string> kCategoryNames = {"All themes", "Creature", "FoodAndDrink", "ToyAndEducation", "Housing"};

std::string Content(const std::string& view) { return kViews + view + "/Viewport/Content"; }

struct ThemeList : MainMenuApp {
  ThemeList() { OpenThemes(); }
  void SelectCategory(const std::string& name) {
    ASSERT_TRUE(t.Tap(menu_test::kPanel + "/Categories/" + name));
    t.Step();
  }
  engine::Button& CategoryButton(const std::string& name) {
    return *Find(menu_test::kPanel + "/Categories/" + name)->GetComponent<engine::Button>();
  }
};

// A locked theme with no rewarded video ready raises OnLoadAdsFailed once per press and
// changes nothing else.
TEST(ThemeSelection, LockedThemeWithoutVideoRaisesAdsFailedPerPress) {
  ThemeList m;
  int failed = 0;
  auto id = GameEvents::OnLoadAdsFailed.Add([&] { ++failed; });
  m.SelectCategory("Creature");
  const std::string button = Content("Creature") + "/Sea Life";
  ASSERT_TRUE(m.Active(button));
  EXPECT_TRUE(m.Active(button + "/Padlock"));
  EXPECT_TRUE(m.Active(button + "/Dim"));
  EXPECT_EQ(m.Find(button + "/Padlock")->GetComponent<engine::Image>()->sprite, m.game().lockSprite[1]);
  for (int press = 1; press <= 3; ++press) {
    ASSERT_TRUE(m.t.Tap(button));
    m.t.Step();
    EXPECT_EQ(failed, press);
    // The no-video dialog answers each press; it is closed before the next one.
    ASSERT_TRUE(m.Active("Canvas/PopupPanel/AdsDialog"));
    ASSERT_TRUE(m.t.Tap("Canvas/PopupPanel/AdsDialog/CloseButton"));
    m.t.Step();
  }
  GameEvents::OnLoadAdsFailed.Remove(id);
  m.t.RunFor(0.6);
  EXPECT_EQ(m.scene(), "MainMenu");
  EXPECT_EQ(DataManager::GetUnlockedTheme("Sea_Life"), 0);
  EXPECT_TRUE(m.Find(button)->GetComponent<ThemeButtonController>()->isLocked);
}

// An unlocked theme opens the egg screen under its asset name, shown with blanks for "_",
// and marks it as not opened through a rewarded video.
TEST(ThemeSelection, UnlockedThemeOpensGameplay) {
  struct Case {
    std::string asset, shown;
  };
  for (const Case& c : {Case{"Pop_It", "Pop It"}, Case{"Food", "Food"}}) {
    SCOPED_TRACE(c.asset);
    ThemeList m;
    const std::string button = Content("All themes") + "/" + c.shown;
    ASSERT_TRUE(m.Active(button));
    EXPECT_EQ(m.Find(button + "/Name")->GetComponent<engine::Text>()->text, c.shown);
    EXPECT_FALSE(m.Active(button + "/Padlock"));
    EXPECT_FALSE(m.Active(button + "/Dim"));
    std::vector<std::string> chosen;
    auto id = GameEvents::OnChangeTheme.Add([&](const std::string& name) { chosen.push_back(name); });
    m.game().isJustShowRewardVideo = true;
    ASSERT_TRUE(m.t.Tap(button));
    GameEvents::OnChangeTheme.Remove(id);
    EXPECT_EQ(chosen, std::vector<std::string>{c.asset});
    EXPECT_FALSE(m.game().isJustShowRewardVideo);
    ASSERT_TRUE(m.game().currentTheme);
    EXPECT_EQ(m.game().currentTheme->name(), c.asset);
    m.t.Step();
    m.t.Step();
    EXPECT_EQ(m.scene(), "Gameplay");
  }
}

TEST(ThemeSelection, DisplayNameShowsBlanksForUnderscores) {
  EXPECT_EQ(ThemeButtonController::DisplayName("Pop_It"), "Pop It");
  EXPECT_EQ(ThemeButtonController::DisplayName("Sea_Life"), "Sea Life");
  EXPECT_EQ(ThemeButtonController::DisplayName("_a__b_"), " a  b ");
  EXPECT_EQ(ThemeButtonController::DisplayName("Food"), "Food");
}

// Views are filled by category (catalogue order); up to 6 buttons the view does not scroll
// sideways, from 7 it does. The shipped catalogue has 20 themes: Creature 7, FoodAndDrink 4,
// ToyAndEducation 6, Housing 3.
TEST(ThemeSelection, SixButtonsDoNotScrollSevenDo) {
  struct Case {
    std::string view;
    size_t buttons;
    std::string first;
  };
  ThemeList m;
  for (const Case& c : {Case{"All themes", 20, "Food"}, Case{"Creature", 7, "Animal"}, Case{"FoodAndDrink", 4, "Food"},
                        Case{"ToyAndEducation", 6, "Car"}, Case{"Housing", 3, "Home"}}) {
    SCOPED_TRACE(c.view);
    m.SelectCategory(c.view);
    auto* content = m.Find(Content(c.view));
    ASSERT_TRUE(content);
    ASSERT_EQ(content->childCount(), c.buttons);
    EXPECT_EQ(content->child(0)->name(), c.first);
    bool scrolls = c.buttons >= 7;
    EXPECT_EQ(m.Find(kViews + c.view)->GetComponent<engine::ScrollRect>()->horizontal, scrolls);

    // A drag to the left moves a long row and leaves a short one where it is.
    float before = content->rectTransform()->anchoredPosition().x;
    m.t.Drag({1500, 700}, {700, 700}, 0.3);
    m.t.Step();
    float after = content->rectTransform()->anchoredPosition().x;
    if (scrolls) EXPECT_LT(after, before - 100);
    else EXPECT_FLOAT_EQ(after, before);
  }
}

// The selected category's button cannot be pressed; pressing another selects it, shows its
// view alone and releases the previous one.
TEST(ThemeSelection, CategoryButtonsSelectAndRelease) {
  ThemeList m;
  auto expectSelected = [&](size_t selected) {
    for (size_t i = 0; i < kCategoryNames.size(); ++i) {
      SCOPED_TRACE(kCategoryNames[i]);
      EXPECT_EQ(m.CategoryButton(kCategoryNames[i]).interactable, i != selected);
      EXPECT_EQ(m.Active(kViews + kCategoryNames[i]), i == selected);
    }
  };
  expectSelected(0);
  int changes = 0;
  auto id = GameEvents::OnChangeCategory.Add([&](int) { ++changes; });
  for (size_t pick : {1u, 1u, 4u, 0u, 2u}) {
    SCOPED_TRACE(kCategoryNames[pick]);
    int before = changes;
    bool wasSelected = !m.CategoryButton(kCategoryNames[pick]).interactable;
    m.SelectCategory(kCategoryNames[pick]);
    EXPECT_EQ(changes, wasSelected ? before : before + 1);
    expectSelected(pick);
  }
  GameEvents::OnChangeCategory.Remove(id);
}

// The back button closes the list; the menu underneath shows again.
TEST(ThemeSelection, BackButtonHidesThePanel) {
  ThemeList m;
  ASSERT_TRUE(m.t.Tap(menu_test::kPanel + "/BackButton"));
  m.t.Step();
  EXPECT_FALSE(m.Active(menu_test::kPanel));
  EXPECT_TRUE(m.Active("Canvas/MainMenuPanel/PlayButton"));
}

}  // namespace
