/*
 * Plays a small hand-built clip under each wrap mode and compares the animated transform and child
 * colour with values worked out from its keys. Pop builds the clip; each case then gets a new app,
 * object and player, so no pose or clock carries over.
 */
#include "engine/ui/animation_clip_player.hpp"

#include <gtest/gtest.h>

#include "engine/scene/world.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/ui/image.hpp"

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::ClipWrap;

namespace {
std::shared_ptr<AnimationClip> Pop(ClipWrap wrap) {
  auto clip = std::make_shared<AnimationClip>();
  clip->wrap = wrap;
  // Scale up and back over a second; the child label fades out over half a second.
  clip->tracks.push_back({"", AnimatedProperty::ScaleX, {{{0, 1}, {0.5f, 1.5f}, {1, 1}}}});
  clip->tracks.push_back({"", AnimatedProperty::PositionY, {{{0, 0}, {1, 100}}}});
  clip->tracks.push_back({"Label", AnimatedProperty::ColorA, {{{0, 1}, {0.5f, 0}}}});
  // No child has this name, so the cases also show that an unmatched track does not disturb the
  // others.
  clip->tracks.push_back({"Missing", AnimatedProperty::ColorA, {{{0, 1}}}});
  return clip;
}
}  // namespace

TEST(AnimationClipPlayer, SamplesKeyframesOnceOrLooping) {
  struct Case {
    ClipWrap wrap;
    double at;  // seconds after Play
    float scale_x, y, label_alpha;
    bool playing;
  };
  // Keys blend linearly: at 0.25 s the scale is halfway from 1 to 1.5. PingPong at 1.25 s is on
  // its way back at 0.75 s; the scale is 1.25 there too, so y = 75 is what proves the direction.
  const Case cases[] = {
      {ClipWrap::Once, 0, 1, 0, 1, true},
      {ClipWrap::Once, 0.25, 1.25f, 25, 0.5f, true},
      {ClipWrap::Once, 0.5, 1.5f, 50, 0, true},
      {ClipWrap::Once, 2.0, 1, 100, 0, false},  // ends on its last values
      {ClipWrap::Loop, 1.25, 1.25f, 25, 0.5f, true},
      {ClipWrap::PingPong, 1.25, 1.25f, 75, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    engine::TestApp t;
    auto& o = t.world().CreateObject("Egg");
    auto& label = o.CreateChild("Label").AddComponent<engine::Image>();
    auto& player = o.AddComponent<engine::AnimationClipPlayer>();
    player.clip = Pop(c.wrap);
    // If this counted, the 0.25 s case would read y = 35 instead of 25.
    t.Step(0.1);  // a frame before Play is not counted
    player.Play();
    t.RunFor(c.at, 100);
    EXPECT_NEAR(o.transform().localScale().x, c.scale_x, 1e-3);
    EXPECT_NEAR(o.transform().localPosition().y, c.y, 1e-2);
    EXPECT_NEAR(label.color.a, c.label_alpha, 1e-3);
    EXPECT_EQ(player.isPlaying(), c.playing);
  }
}
