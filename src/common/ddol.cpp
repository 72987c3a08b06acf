#include "common/ddol.hpp"

#include "common/app_link.hpp"
#include "engine/app/app.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace Orvik::Common {

DDOL* DDOL::Instance() {
  if (instance_) return instance_.get();
  engine::App* app = AppLink::app();
  if (!app) return nullptr;
  auto& object = app->world().CreateObject("DDOL");
  // Set before Awake: made while a scene is being built, Awake waits for the build's end,
  // and the caller wants the relay now.
  instance_ = &object.AddComponent<DDOL>();
  object.MarkPersistent();
  return instance_.get();
}

void DDOL::Awake() {
  if (instance_ && instance_.get() != this) {
    world().Destroy(&object());
    return;
  }
  instance_ = this;
  object().MarkPersistent();
}

void DDOL::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void DDOL::Update() { OnUpdateE.Raise(); }

void DDOL::OnApplicationPause(bool paused) { OnApplicationPauseE.Raise(paused); }

void DDOL::OnApplicationQuit() { OnApplicationQuitE.Raise(); }

}  // namespace Orvik::Common
