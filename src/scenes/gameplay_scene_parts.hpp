#pragma once
#include <vector>

#include "engine/scene/ref.hpp"

namespace engine {
class ParticleEffect;
class SceneObject;
class World;
}  // namespace engine
class GameplayFields;

// Parts of the egg screen built in their own functions, under the canvas object.

// Canvas/Balloons/Balloon 1..4: tappable balloons swaying gently, each with its pop image.
void BuildBalloons(engine::World& world, engine::SceneObject& canvas, GameplayFields& fields);
// Canvas/Celebration: stars, sparkles and confetti over the egg, played when an item pops out.
std::vector<engine::Ref<engine::ParticleEffect>> BuildCelebration(engine::World& world, engine::SceneObject& canvas,
                                                                  GameplayFields& fields);
