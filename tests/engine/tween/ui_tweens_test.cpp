/*
 * Runs the tween shortcuts for UI components and sprites side by side, then checks their end
 * values and what happens when a target is destroyed. The shortcuts and the fixture's tweens share
 * one runner, which is how IsTweening can be asked about a component. Frame counts are chosen
 * against the fixture's 60 frames per second.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_object.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"
#include "tween_fixture.hpp"

using engine::Color;
using engine::Ease;

TEST_F(TweenFixture, GraphicShortcutsReachTheirEndsAndStopWithTheirComponent) {
  auto& panel = t.world().CreateObject("Panel");
  auto& image = panel.CreateChild("Image").AddComponent<engine::Image>();
  auto& label = panel.CreateChild("Label").AddComponent<engine::Text>();
  auto& group = panel.AddComponent<engine::CanvasGroup>();
  auto& sprite = t.world().CreateObject("Sprite").AddComponent<engine::SpriteRenderer>();
  image.color = Color(0.2f, 0.2f, 0.2f, 1);
  image.fillAmount = 0;
  engine::FadeTo(image, 0, 0.5);
  engine::FillTo(image, 0.75f, 0.5);
  engine::ColorTo(label, Color(1, 0, 0, 1), 0.5);
  engine::TypeText(label, "Wow", 0.5);
  engine::FadeTo(group, 0.5f, 0.5);
  // The fade ends at frame 15 and its callback starts a second 15-frame tween on the same sprite,
  // so frame 20 falls inside the colour change and frame 45 is past it.
  engine::FadeTo(sprite, 0, 0.25).OnComplete([&] { engine::ColorTo(sprite, Color(0, 1, 0, 1), 0.25); });
  Frames(20);  // the sprite's fade is done, its colour tween (made on completion) runs
  EXPECT_TRUE(tweens.IsTweening(&sprite));
  EXPECT_GT(sprite.color.r, 0.0f);  // white on its way to green
  EXPECT_LT(sprite.color.r, 1.0f);
  Frames(25);
  EXPECT_EQ(image.color, Color(0.2f, 0.2f, 0.2f, 0));
  EXPECT_EQ(image.fillAmount, 0.75f);
  EXPECT_EQ(label.color, Color(1, 0, 0, 1));
  EXPECT_EQ(label.text, "Wow");
  EXPECT_EQ(group.alpha, 0.5f);
  EXPECT_EQ(sprite.color, Color(0, 1, 0, 1));
  EXPECT_FALSE(tweens.IsTweening(&sprite));

  auto fading = engine::FadeTo(image, 1, 1).SetEase(Ease::Linear);
  Frames(30);
  // Halfway through the fade. The image reference is dead from here on, so only the tween handle
  // is checked.
  t.world().DestroyImmediate(&image.object());
  Frames(1);
  EXPECT_FALSE(fading.IsActive());
}
