/*
 * Registers a graphic with the UI registry on enable, removes it on disable, and creates its
 * rectangle transform on demand, so rectTransform() can return a reference.
 */
#include "engine/ui/graphic.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/ui/ui_registry.hpp"

namespace engine {

RectTransform& Graphic::rectTransform() const {
  if (auto* r = object().rectTransform()) return *r;
  return object().AddRectTransform();
}

bool Graphic::HitTestLocal(Vec2, const Rect&) const { return true; }

void Graphic::Awake() { rectTransform(); }
void Graphic::OnEnable() { UiRegistry::Of(*this).Register(*this); }
void Graphic::OnDisable() { UiRegistry::Of(*this).Unregister(*this); }

}  // namespace engine
