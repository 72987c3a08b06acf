/*
 * Derives the screen mapping from the host's screen size and the camera's current position on each
 * call, so nothing needs refreshing after a resize or a move. Cameras enter the UI registry while
 * enabled, and the main one is looked up there.
 */
#include "engine/ui/camera.hpp"

#include "engine/host/host.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/ui_registry.hpp"

namespace engine {

ScreenMapping Camera::mapping() const {
  Host& host = context().host();
  return ScreenMapping(host.screenWidth(), host.screenHeight(), orthographicSize, transform().position().xy());
}

Camera* Camera::Main(const EngineContext& context) { return context.ui().mainCamera(); }

ScreenMapping Camera::MainMapping(const EngineContext& context) {
  if (Camera* c = Main(context)) return c->mapping();
  return ScreenMapping(context.host().screenWidth(), context.host().screenHeight());
}

void Camera::OnEnable() { UiRegistry::Of(*this).Register(*this); }
void Camera::OnDisable() { UiRegistry::Of(*this).Unregister(*this); }

}  // namespace engine
