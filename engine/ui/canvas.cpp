/*
 * Fits a root canvas to the camera's view. Refresh runs on waking and at every Update, overwriting
 * the canvas's rectangle, rotation, scale and x, y position from the current mapping; only its z
 * is left to the scene. Enabled canvases are listed in the UI registry.
 */
#include "engine/ui/canvas.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/ui_registry.hpp"

namespace engine {

ScreenMapping Canvas::mapping() const {
  if (Camera* c = worldCamera.get(); c && c->isActiveAndEnabled()) return c->mapping();
  return Camera::MainMapping(context());
}

bool Canvas::isRootCanvas() const {
  // Only enabled canvases above count, so disabling the outer one makes this canvas fit itself.
  for (SceneObject* p = object().parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

Canvas* Canvas::RootCanvasOf(const SceneObject& object) {
  Canvas* found = nullptr;
  // Goes on to the top instead of stopping at the first hit, so the outermost canvas is the one
  // kept.
  for (const SceneObject* p = &object; p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>()) found = c;
  return found;
}

void Canvas::Refresh() {
  if (!isRootCanvas()) return;
  ScreenMapping m = mapping();
  RectTransform* r = object().rectTransform();
  if (!r) r = &object().AddRectTransform();
  r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r->SetPivot({0.5f, 0.5f});
  r->SetSizeDelta({ScreenMapping::kReferenceWidth, ScreenMapping::kReferenceHeight});
  r->SetAnchoredPosition({});
  float k = m.worldUnitsPerCanvasUnit();
  Transform& t = transform();
  t.SetLocalEulerAngles({});
  if (SceneObject* parent = object().parent()) {
    Vec3 ps = parent->transform().lossyScale();
    // Divides out the parent's scale so the world scale comes to k: under a parent scaled by 2 the
    // local scale is k / 2. A zero parent scale falls back to k to avoid dividing by zero.
    t.SetLocalScale({ps.x != 0 ? k / ps.x : k, ps.y != 0 ? k / ps.y : k, ps.z != 0 ? k / ps.z : k});
    t.SetEulerAngles({});
  } else {
    t.SetLocalScale({k, k, k});
  }
  Vec3 p = t.position();
  t.SetPosition({m.cameraPosition().x, m.cameraPosition().y, p.z});
}

void Canvas::Awake() { Refresh(); }
void Canvas::OnEnable() { UiRegistry::Of(*this).Register(*this); }
void Canvas::Update() { Refresh(); }
void Canvas::OnDisable() { UiRegistry::Of(*this).Unregister(*this); }

}  // namespace engine
