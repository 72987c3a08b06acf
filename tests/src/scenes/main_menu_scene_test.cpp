#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../flow/main_menu_fixture.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "scenes/main_menu_scene.hpp"

namespace {

using menu_test::MainMenuApp;

// The size an object has on the 1920 x 1080 canvas.
engine::Vec2 CanvasSize(engine::SceneObject& o) {
  engine::Vec2 size = o.rectTransform()->size();
  return size;
}

// Every tappable object of the menu is where play-through scripts look for it, takes a tap
// when it is on screen, and is big enough for a child's finger.
TEST(MainMenuScene, TappableObjectsAreBigAndTakeTaps) {
  MainMenuApp m;
  for (const char* picture : {"Intro 1", "Intro 2", "Intro 3"}) {
    const std::string path = std::string("Canvas/IntroDialog/") + picture;
    ASSERT_TRUE(m.Find(path)) << path;
    EXPECT_GE(CanvasSize(*m.Find(path)).x, 1900) << path;
  }
  m.OpenThemes();
  const std::string panel = menu_test::kPanel;
  std::vector<std::string> paths;
  for (const char* c : {"Creature", "FoodAndDrink", "ToyAndEducation", "Housing", "All themes"})
    paths.push_back(panel + "/Categories/" + c);
  for (const char* t : {"Food", "Animal", "Car", "Pop It", "Dinosaur", "Mystery"})
    paths.push_back(menu_test::kViews + "All themes/Viewport/Content/" + t);
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    auto* o = m.Find(path);
    ASSERT_TRUE(o);
    engine::Vec2 size = CanvasSize(*o);
    EXPECT_GE(size.x, 200);
    EXPECT_GE(size.y, 140);
    if (path.find("/Content/") != std::string::npos) continue;  // a tap there leaves the menu
    EXPECT_TRUE(m.t.Tap(path));
    m.t.Step();
  }
  EXPECT_GE(CanvasSize(*m.Find(panel + "/BackButton")).x, 200);
  ASSERT_TRUE(m.t.Tap(panel + "/BackButton"));
  m.t.Step();
  auto* play = m.Find("Canvas/MainMenuPanel/PlayButton");
  EXPECT_GE(CanvasSize(*play).x, 400);
  EXPECT_TRUE(m.t.Tap("Canvas/MainMenuPanel/PlayButton"));
}

// Theme buttons carry the theme's icon and are cloned from the registered template.
TEST(MainMenuScene, ThemeButtonsShowTheirIcons) {
  MainMenuApp m;
  m.OpenThemes();
  EXPECT_TRUE(m.t.app().templates().Has("Theme button"));
  auto* content = m.Find(menu_test::kViews + "All themes/Viewport/Content");
  ASSERT_EQ(content->childCount(), m.game().themes.size());
  for (size_t i = 0; i < content->childCount(); ++i) {
    auto* icon = content->child(i)->FindChild("Icon")->GetComponent<engine::Image>();
    ASSERT_TRUE(icon->sprite) << content->child(i)->name();
    EXPECT_EQ(icon->sprite, m.game().themes[i]->themeIcon);
  }
}

// Without a content folder the menu still builds and runs: blank pictures, no intro
// pictures, no theme buttons, warnings in the log and no crash.
TEST(MainMenuScene, BuildsWithoutContent) {
  engine::TestApp t;
  t.app().scenes().Register("MainMenu", BuildMainMenuScene);
  t.app().scenes().LoadScene("MainMenu");
  t.RunFor(1);
  ASSERT_TRUE(t.Find("Canvas/MainMenuPanel/PlayButton"));
  EXPECT_TRUE(t.logs().Contains("IntroManager"));
  EXPECT_FALSE(t.Find("Canvas/IntroDialog")->activeInHierarchy());  // nothing would close it
  EXPECT_TRUE(t.Tap("Canvas/MainMenuPanel/PlayButton"));
  t.RunFor(0.5);
  EXPECT_TRUE(t.Find(menu_test::kPanel)->activeInHierarchy());
  EXPECT_EQ(t.Find(menu_test::kViews + "All themes/Viewport/Content")->childCount(), 0u);
  EXPECT_TRUE(t.Tap(menu_test::kPanel + "/Categories/Creature"));
  t.RunFor(0.2);
}

}  // namespace
