/*
 * Builds the balloons and the celebration effects, both parented to the canvas and fed by content
 * records read through GameplayFields. Each balloon carries its own sway clip, tap hook and
 * controller, while all of them share one pop sheet. The celebration's effects are only configured
 * here and returned as references, which the caller stores for playing later. With missing records
 * the objects are still made, without pictures.
 */
#include "scenes/gameplay_scene_parts.hpp"

#include <memory>
#include <string>

#include "engine/scene/world.hpp"
#include "engine/store/record_reader.hpp"
#include "engine/ui/animation_clip_player.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/pointer_event_hook.hpp"
#include "gameplay/balloon_controller.hpp"
#include "scenes/gameplay_fields.hpp"
#include "scenes/gameplay_layout.hpp"

using engine::Vec2;
using L = GameplayLayout;

namespace {

// A slow sway about the balloon's centre, so the balloons seem to drift in the wind. It
// turns and breathes only: the pop moves the balloon itself.
std::shared_ptr<const engine::AnimationClip> SwayClip(float degrees, float seconds) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Balloon sway";
  clip->wrap = engine::ClipWrap::Loop;
  // A quarter of the cycle. With 4 degrees and 3.2 seconds the keys are 0 at 0, 4 at 0.8, 0 at
  // 1.6, -4 at 2.4 and 0 at 3.2; first and last match, so the loop does not jump.
  const float q = seconds / 4;
  clip->tracks.push_back({"", engine::AnimatedProperty::RotationZ,
                          engine::AnimationCurve({{0, 0}, {q, degrees}, {2 * q, 0}, {3 * q, -degrees}, {4 * q, 0}})});
  // The stretch peaks at half the cycle, just as the turn passes through zero, and is back at 1
  // for the loop.
  clip->tracks.push_back({"", engine::AnimatedProperty::ScaleY,
                          engine::AnimationCurve({{0, 1}, {2 * q, 1.04f}, {4 * q, 1}})});
  return clip;
}

// Sets only the picture and the seed, and the caller fills in the rest through the returned
// reference. The sprite may be null.
engine::ParticleEffect& AddEffect(engine::World& world, engine::SceneObject& parent, const std::string& name,
                                  std::shared_ptr<engine::Sprite> sprite, uint32_t seed) {
  auto& o = world.CreateObject(name, &parent);
  o.AddRectTransform().Place({0.5f, 0.5f}, {}, {10, 10});
  auto& effect = o.AddComponent<engine::ParticleEffect>();
  effect.sprite = std::move(sprite);
  effect.seed = seed;
  return effect;
}

}  // namespace

void BuildBalloons(engine::World& world, engine::SceneObject& canvas, GameplayFields& fields) {
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  std::shared_ptr<SpriteSheetSO> pop;
  fields.Read("BalloonController", [&](engine::RecordReader& r) {
    sprites = r.GetSpriteList("balloonSprites");
    pop = r.GetRecord<SpriteSheetSO>("balloonSheetSO");
  });
  auto& balloons = world.CreateObject("Balloons", &canvas);
  balloons.AddRectTransform().Stretch();
  int index = 0;
  for (Vec2 at : L::BalloonPositions) {
    auto& balloon = world.CreateObject("Balloon " + std::to_string(index + 1), &balloons);
    balloon.AddRectTransform().Place({0.5f, 0.5f}, at, L::BalloonSize);
    auto& image = balloon.AddComponent<engine::Image>();
    image.preserveAspect = true;
    // Sprites repeat when there are fewer than balloons: with three, the fourth balloon (index 3)
    // takes sprite 0. The check also keeps the remainder from dividing by zero.
    if (!sprites.empty()) image.sprite = sprites[static_cast<size_t>(index) % sprites.size()];
    auto& hook = balloon.AddComponent<engine::PointerEventHook>();
    auto& sway = balloon.AddComponent<engine::AnimationClipPlayer>();
    // Each balloon swings wider and slower than the last, from 4 degrees in 3.2 seconds to 7
    // degrees in 4.7, so they do not move in step.
    sway.clip = SwayClip(4.0f + static_cast<float>(index), 3.2f + 0.5f * static_cast<float>(index));
    sway.playAutomatically = true;
    auto& popObject = world.CreateObject("Pop", &balloon);
    popObject.AddRectTransform().Place({0.5f, 0.5f}, {}, L::BalloonPopSize);
    auto& popImage = popObject.AddComponent<engine::Image>();
    // The 300 x 300 pop image covers the 180 x 270 balloon, so it must leave the taps to the
    // balloon's hook.
    popImage.raycastTarget = false;
    popImage.preserveAspect = true;
    auto& controller = balloon.AddComponent<BalloonController>();
    controller.balloonGO = &balloon;
    controller.breakImage = &popImage;
    controller.balloonSheetSO = pop;
    controller.eventTrigger = &hook;
    ++index;
  }
}

std::vector<engine::Ref<engine::ParticleEffect>> BuildCelebration(engine::World& world, engine::SceneObject& canvas,
                                                                  GameplayFields& fields) {
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  // Reads the panel's record a second time, for a list that is used only here.
  fields.Read("GameplayPanel", [&](engine::RecordReader& r) { sprites = r.GetSpriteList("itemParticleSprites"); });
  // Gives null past the end of the list, so a short list leaves an effect without a picture.
  auto sprite = [&](size_t i) { return i < sprites.size() ? sprites[i] : nullptr; };

  auto& celebration = world.CreateObject("Celebration", &canvas);
  celebration.AddRectTransform().Place({0.5f, 0.5f}, L::EggPosition, {10, 10});
  std::vector<engine::Ref<engine::ParticleEffect>> effects;

  auto& stars = AddEffect(world, celebration, "Stars", sprite(0), 11);
  stars.burstCount = 18;
  stars.lifetime = {0.9f, 1.5f};
  stars.startSpeed = {350, 800};
  stars.startSize = {50, 90};
  stars.spin = {-180, 180};
  stars.gravity = {0, -500};
  // Particles fade to transparent white over their life instead of vanishing at full strength.
  stars.endColor = engine::Color::White().WithAlpha(0);
  effects.push_back(&stars);

  auto& sparkles = AddEffect(world, celebration, "Sparkles", sprite(1), 23);
  sparkles.burstCount = 14;
  sparkles.lifetime = {0.5f, 1.0f};
  sparkles.startSpeed = {150, 450};
  sparkles.startSize = {60, 110};
  sparkles.radius = 120;
  sparkles.endColor = engine::Color::White().WithAlpha(0);
  effects.push_back(&sparkles);

  // One confetti effect per sprite from the third on: five sprites give Confetti 1 to 3 with seeds
  // 102 to 104. An empty list still gives one, without a picture, while one or two sprites give
  // none.
  for (size_t i = 2; i < sprites.size() || (sprites.empty() && i < 3); ++i) {
    auto& confetti = AddEffect(world, celebration, "Confetti " + std::to_string(i - 1), sprite(i),
                               static_cast<uint32_t>(100 + i));
    confetti.burstCount = 8;
    confetti.lifetime = {1.4f, 2.2f};
    confetti.startSpeed = {600, 1100};
    confetti.direction = 90;
    confetti.spread = 110;
    confetti.startSize = {34, 52};
    confetti.spin = {-400, 400};
    confetti.gravity = {0, -1300};
    effects.push_back(&confetti);
  }
  return effects;
}
