#pragma once
#include <memory>
#include <string>

#include "engine/math/vec.hpp"

namespace engine {
class Button;
class Image;
class SceneObject;
class World;
struct Sprite;
}  // namespace engine

// Small builders of the main menu's UI objects, so the scene reads as its layout.

// An object stretched over its parent with a full-size image.
engine::Image& MainMenuFullImage(engine::World& world, engine::SceneObject& parent, const std::string& name,
                                 std::shared_ptr<engine::Sprite> sprite);
// A fixed-size image anchored at `anchor` of the parent (anchor and pivot the same fraction).
engine::Image& MainMenuPlacedImage(engine::World& world, engine::SceneObject& parent, const std::string& name,
                                   std::shared_ptr<engine::Sprite> sprite, engine::Vec2 anchor, engine::Vec2 position,
                                   engine::Vec2 size);
// A placed image that is a button.
engine::Button& MainMenuButton(engine::World& world, engine::SceneObject& parent, const std::string& name,
                               std::shared_ptr<engine::Sprite> sprite, engine::Vec2 anchor, engine::Vec2 position,
                               engine::Vec2 size);
