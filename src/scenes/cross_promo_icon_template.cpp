/*
 * Builds one promo icon as a single object: the image draws it, the button takes its taps, and
 * ItemIconCrossPromo holds pointers to both. Register puts the Build function in the registry
 * under the template's name.
 */
#include "scenes/cross_promo_icon_template.hpp"

#include "ads/zubo/item_icon_cross_promo.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/template_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

namespace {

engine::SceneObject& Build(engine::World& world, engine::SceneObject* parent) {
  auto& root = world.CreateObject(CrossPromoIconTemplate::Name, parent);
  // Anchored to the middle of the parent's left edge, with no offset.
  root.AddRectTransform().Place({0, 0.5f}, {0, 0}, {CrossPromoIconTemplate::Size, CrossPromoIconTemplate::Size});
  // The image comes first because the button and the item both point to it.
  auto& image = root.AddComponent<engine::Image>();
  image.preserveAspect = true;
  auto& button = root.AddComponent<engine::Button>();
  button.targetGraphic = &image;
  auto& item = root.AddComponent<Orvik::Ads::CrossPromo::ItemIconCrossPromo>();
  item.icon = &image;
  item.btn = &button;
  return root;
}

}  // namespace

void CrossPromoIconTemplate::Register(engine::TemplateRegistry& templates) {
  if (!templates.Has(Name)) templates.Register(Name, Build);
}
