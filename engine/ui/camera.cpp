#include "engine/ui/camera.hpp"

#include "engine/app/app.hpp"
#include "engine/host/host.hpp"
#include "engine/input/input_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/ui_registry.hpp"

namespace engine {

ScreenMapping Camera::mapping() const {
  Host& host = app().host();
  return ScreenMapping(host.screenWidth(), host.screenHeight(), orthographicSize, transform().position().xy());
}

Camera* Camera::Main(App& app) { return app.input().ui().mainCamera(); }

ScreenMapping Camera::MainMapping(App& app) {
  if (Camera* c = Main(app)) return c->mapping();
  return ScreenMapping(app.host().screenWidth(), app.host().screenHeight());
}

void Camera::OnEnable() { UiRegistry::Of(*this).Register(*this); }
void Camera::OnDisable() { UiRegistry::Of(*this).Unregister(*this); }

}  // namespace engine
