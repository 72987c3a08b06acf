#include "scenes/theme_button_template.hpp"

#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/template_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "flow/theme_button_controller.hpp"

namespace {

engine::Image& AddImage(engine::SceneObject& o, std::shared_ptr<engine::Sprite> sprite) {
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.preserveAspect = true;
  image.raycastTarget = false;  // the card catches the taps; drags go on to the scroll view
  return image;
}

engine::SceneObject& Build(engine::World& world, engine::SceneObject* parent) {
  auto& store = world.context().resources();
  auto& root = world.CreateObject(ThemeButtonTemplate::Name, parent);
  root.AddRectTransform().Place({0, 0.5f}, {0, 0}, {260, 330});
  // A light card under icon and name: the name stands on a clear ground whatever the
  // background shows behind the row; the whole card catches the taps.
  auto& card = root.AddComponent<engine::Image>();
  card.sprite = store.Load<engine::Sprite>("UI/Album/Cell.png");
  if (!card.sprite) card.color = {1, 1, 1, 0.9f};
  auto& button = root.AddComponent<engine::Button>();
  button.targetGraphic = &card;

  auto& icon = world.CreateObject("Icon", &root);
  icon.AddRectTransform().Place({0.5f, 1}, {0, -18}, {224, 224});
  auto& iconImage = AddImage(icon, nullptr);

  auto& name = world.CreateObject("Name", &root);
  name.AddRectTransform().Place({0.5f, 0}, {0, 10}, {250, 76});
  auto& label = name.AddComponent<engine::Text>();
  label.fontSize = 40;
  label.alignment = engine::TextAlignment::MiddleCenter;
  label.color = {0.25f, 0.18f, 0.45f, 1};
  label.raycastTarget = false;

  // A locked theme's icon is veiled, not its whole card: the name stays readable.
  auto& dim = world.CreateObject("Dim", &root);
  dim.AddRectTransform().Place({0.5f, 1}, {0, -18}, {224, 224});
  auto& dimImage = AddImage(dim, store.Load<engine::Sprite>("UI/Theme button/Dim.png"));
  dimImage.preserveAspect = false;
  dimImage.color = dimImage.sprite ? engine::Color{1, 1, 1, 0.55f} : engine::Color{0, 0, 0, 0.3f};

  auto& lock = world.CreateObject("Padlock", &root);
  lock.AddRectTransform().Place({0.5f, 0.5f}, {0, 30}, {150, 150});
  auto& lockImage = AddImage(lock, nullptr);

  auto& controller = root.AddComponent<ThemeButtonController>();
  controller.themeImage = &iconImage;
  controller.themeNameText = &label;
  controller.blackImage = &dimImage;
  controller.lockImage = &lockImage;
  return root;
}

}  // namespace

void ThemeButtonTemplate::Register(engine::TemplateRegistry& templates) {
  if (!templates.Has(Name)) templates.Register(Name, Build);
}
