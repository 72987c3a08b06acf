#pragma once
#include <memory>
#include <string_view>

#include "engine/ui/animation_clip.hpp"

namespace engine {
class ResourceStore;
}

// Reads an animation clip record of the content folder (type "AnimationClip": `loop`, and
// `curves` of {property, keys [[time, value], ...]} on the player's own object) into the
// clip the engine's player runs. A missing or damaged clip, or a curve of an unknown
// property, is logged and left out: the player then has nothing (or less) to play.
std::shared_ptr<const engine::AnimationClip> LoadAnimationClip(engine::ResourceStore& store, std::string_view path);
