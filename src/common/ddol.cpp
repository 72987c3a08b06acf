#include "common/ddol.hpp"

#include "common/app_link.hpp"
#include "engine/app/app.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace Orvik::Common {

DDOL* DDOL::Instance() {
  auto& live = SingleInstance<DDOL>::Instance;
  if (live) return live.get();
  engine::App* app = AppLink::app();
  if (!app) return nullptr;
  auto& object = app->world().CreateObject("DDOL");
  // Set before Awake: made while a scene is being built, Awake waits for the build's end,
  // and the caller wants the relay now.
  live = &object.AddComponent<DDOL>();
  object.MarkPersistent();
  return live.get();
}

void DDOL::Awake() {
  if (!ClaimInstance()) return;
  object().MarkPersistent();
}

void DDOL::Update() { OnUpdateE.Raise(); }

void DDOL::OnApplicationPause(bool paused) { OnApplicationPauseE.Raise(paused); }

void DDOL::OnApplicationQuit() { OnApplicationQuitE.Raise(); }

}  // namespace Orvik::Common
