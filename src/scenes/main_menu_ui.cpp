/*
 * Creates a named child object with an image, either stretched over the parent or at a fixed size,
 * and makes buttons out of the fixed kind. Callers get the component back and reach the new object
 * through object(). A null sprite is a normal argument, used for plain coloured areas.
 */
#include "scenes/main_menu_ui.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

engine::Image& MainMenuFullImage(engine::World& world, engine::SceneObject& parent, const std::string& name,
                                 std::shared_ptr<engine::Sprite> sprite) {
  auto& o = world.CreateObject(name, &parent);
  o.AddRectTransform().Stretch();
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  return image;
}

engine::Image& MainMenuPlacedImage(engine::World& world, engine::SceneObject& parent, const std::string& name,
                                   std::shared_ptr<engine::Sprite> sprite, engine::Vec2 anchor, engine::Vec2 position,
                                   engine::Vec2 size) {
  auto& o = world.CreateObject(name, &parent);
  o.AddRectTransform().Place(anchor, position, size);
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  // Keeps the picture's proportions inside the given size; callers that want it to fill the box
  // turn this off afterwards.
  image.preserveAspect = true;
  return image;
}

engine::Button& MainMenuButton(engine::World& world, engine::SceneObject& parent, const std::string& name,
                               std::shared_ptr<engine::Sprite> sprite, engine::Vec2 anchor, engine::Vec2 position,
                               engine::Vec2 size) {
  auto& image = MainMenuPlacedImage(world, parent, name, std::move(sprite), anchor, position, size);
  auto& button = image.object().AddComponent<engine::Button>();
  // The button's own image is its target graphic, so state colours such as disabledColor apply to
  // that picture.
  button.targetGraphic = &image;
  return button;
}
