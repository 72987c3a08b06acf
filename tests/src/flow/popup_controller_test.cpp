#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/data_manager.hpp"
#include "core/game_events.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/ui/image.hpp"
#include "flow/popup_controller.hpp"
#include "flow/theme_button_controller.hpp"
#include "main_menu_fixture.hpp"

namespace {

using menu_test::kViews;
using menu_test::MainMenuApp;

const std::string kPopup = "Canvas/PopupPanel";
const std::string kCamera = kPopup + "/CameraDialog";
const std::string kAds = kPopup + "/AdsDialog";

// The game from its first scene to the egg screen of Food, the way a child gets there.
struct ToEggScreen : MainMenuApp {
  explicit ToEggScreen(std::filesystem::path data = {}) : MainMenuApp(std::move(data)) {}
  void Enter() {
    if (!Active(menu_test::kPanel)) OpenThemes();
    ASSERT_TRUE(t.Tap(kViews + "All themes/Viewport/Content/Food"));
    ASSERT_TRUE(t.RunUntil([&] { return scene() == GameScenes::Gameplay; }, 1));
    t.RunFor(0.6);
  }
  void Back() {
    ASSERT_TRUE(t.Tap("Canvas/BackButton"));
    ASSERT_TRUE(t.RunUntil([&] { return scene() == GameScenes::MainMenu; }, 1));
    t.Step();
    t.Step();
  }
  size_t LogIndex(const std::string& text) {
    auto lines = t.logs().lines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text == text) return i;
    return lines.size();
  }
};

std::filesystem::path DataFolder(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("kiblo-popup-" + std::string(name) + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

// Accepting the face offer logs "Accept" then "Refuse", asks for the face capture once and
// keeps the answer, so the offer never comes again.
TEST(Popups, AcceptOpensTheFaceCaptureAndIsNeverAskedAgain) {
  const auto data = DataFolder("accept");
  {
    ToEggScreen g(data);
    int faceOpened = 0;
    auto id = GameEvents::OnShowFaceCapturePanel.Add([&] { ++faceOpened; });
    g.Enter();
    ASSERT_TRUE(g.Active(kCamera));
    EXPECT_FALSE(g.Active(kAds));
    ASSERT_TRUE(g.t.Tap(kCamera + "/AcceptButton"));
    GameEvents::OnShowFaceCapturePanel.Remove(id);
    EXPECT_EQ(faceOpened, 1);
    const size_t accept = g.LogIndex("Accept"), refuse = g.LogIndex("Refuse");
    EXPECT_LT(accept, refuse);
    EXPECT_LT(refuse, g.t.logs().lines().size());
    EXPECT_EQ(g.t.app().prefs().GetInt(DataManager::HideCameraPopupKey), 1);
    g.t.Step();
    EXPECT_FALSE(g.Active(kPopup));
    g.t.app().Quit();
  }
  ToEggScreen again(data);
  again.Enter();
  EXPECT_FALSE(again.Active(kPopup)) << "answered in an earlier run";
  std::filesystem::remove_all(data);
}

// The offer comes on the run's first egg screen only, and never once it has been answered;
// closed with its close button, it comes again in the next run.
TEST(Popups, CameraOfferOnTheRunsFirstEggScreenUntilAnswered) {
  struct Case {
    const char* what;
    int storedFlag;  // -1: no key
    bool firstVisit, secondVisit;
  };
  for (Case c : {Case{"fresh install", -1, true, false}, Case{"answered before", 1, false, false},
                 Case{"any other stored value", 2, false, false}}) {
    SCOPED_TRACE(c.what);
    ToEggScreen g;
    if (c.storedFlag >= 0) g.t.app().prefs().SetInt(DataManager::HideCameraPopupKey, c.storedFlag);
    g.Enter();
    EXPECT_EQ(g.Active(kCamera), c.firstVisit);
    if (c.firstVisit) {
      ASSERT_TRUE(g.t.Tap(kCamera + "/CloseButton"));
      EXPECT_EQ(g.t.app().prefs().HasKey(DataManager::HideCameraPopupKey), false) << "closing is no answer";
    }
    g.Back();
    g.Enter();
    EXPECT_EQ(g.Active(kCamera), c.secondVisit);
  }
  const auto data = DataFolder("closed");
  {
    ToEggScreen g(data);
    g.Enter();
    ASSERT_TRUE(g.t.Tap(kCamera + "/RefuseButton"));
    EXPECT_EQ(g.t.app().prefs().GetInt(DataManager::HideCameraPopupKey), 1);
    g.t.app().Quit();  // the answer reaches storage with the store's save at the latest
  }
  {
    ToEggScreen g(data);
    g.Enter();
    EXPECT_FALSE(g.Active(kCamera)) << "refused in the run before";
  }
  std::filesystem::remove_all(data);
}

// Every OnLoadAdsFailed shows the dialog, popping from 0.8 of its size to full size in 0.2 s;
// closing it in the main menu sets every theme button up again, so a theme unlocked
// meanwhile shows unlocked in every view.
TEST(Popups, ClosingTheAdsDialogInTheMenuRefreshesEveryThemeButton) {
  MainMenuApp m;
  m.OpenThemes();
  ASSERT_TRUE(m.t.Tap(menu_test::kPanel + "/Categories/Creature"));
  m.t.Step();
  const std::string inCategory = kViews + "Creature/Viewport/Content/Sea Life";
  const std::string inAll = kViews + "All themes/Viewport/Content/Sea Life";
  ASSERT_TRUE(m.t.Tap(inCategory));
  ASSERT_TRUE(m.Active(kAds));
  EXPECT_FALSE(m.Active(kCamera));
  engine::SceneObject* panel = m.Find(kPopup);
  m.t.Step();
  EXPECT_LT(panel->transform().localScale().x, 1.0f);
  EXPECT_GE(panel->transform().localScale().x, PopupController::PopStartScale - 0.01f);
  m.t.RunFor(0.25);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);

  DataManager::SetUnlockedTheme("Sea_Life");  // as if unlocked meanwhile
  EXPECT_TRUE(m.Find(inAll + "/Padlock")->activeSelf());
  ASSERT_TRUE(m.t.Tap(kAds + "/CloseButton"));
  EXPECT_FALSE(m.Active(kPopup));
  for (const std::string& button : {inCategory, inAll}) {
    SCOPED_TRACE(button);
    EXPECT_FALSE(m.Find(button + "/Padlock")->activeSelf());
    EXPECT_FALSE(m.Find(button)->GetComponent<ThemeButtonController>()->isLocked);
  }
  GameEvents::OnLoadAdsFailed.Raise();
  EXPECT_TRUE(m.Active(kAds)) << "every time";
}

}  // namespace
