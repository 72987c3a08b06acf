/*
 * Opens the main menu's theme list and compares two category buttons before and after a tap,
 * reading the marker child, the scale and the image tint from the live scene objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "flow/selected_category_look.hpp"
#include "main_menu_fixture.hpp"

namespace {

using menu_test::MainMenuApp;

// The chosen category reads as chosen, not as switched off: at full colour, larger and
// underlined; the look moves with the choice.
TEST(CategoryLook, TheChosenCategoryStandsOutAtFullColour) {
  MainMenuApp m;
  m.OpenThemes();
  const std::string row = menu_test::kPanel + "/Categories/";
  // Returns the marker's state and also expects the scale to agree with it, so a button that is
  // marked but not enlarged, or the reverse, fails whichever result the caller wants.
  auto chosen = [&](const std::string& name) {
    engine::SceneObject* button = m.Find(row + name);
    const bool marked = m.Find(row + name + "/Chosen")->activeSelf();
    // The comparison is exact, so a scale still on its way to ChosenScale counts as not larger.
    const bool larger = button->transform().localScale().x == SelectedCategoryLook::ChosenScale;
    EXPECT_EQ(marked, larger) << name;
    return marked;
  };
  EXPECT_TRUE(chosen("All themes"));
  EXPECT_FALSE(chosen("Creature"));
  auto* look = m.Find(row + "All themes")->GetComponent<engine::Image>();
  EXPECT_EQ(look->stateTint, engine::Color::White()) << "not faded";

  ASSERT_TRUE(m.t.Tap(row + "Creature"));
  m.t.Step();
  EXPECT_TRUE(chosen("Creature"));
  EXPECT_FALSE(chosen("All themes"));
  EXPECT_EQ(m.Find(row + "Creature")->GetComponent<engine::Image>()->stateTint, engine::Color::White());
}

}  // namespace
