#pragma once

#include "engine/scene/component.hpp"
#include "engine/scene/event.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/single_instance.hpp"

namespace Orvik::Common {

// The library's persistent relay: one scene object "DDOL", made on first use, that hosts
// frame routines for parts that are not components themselves and passes the app's pause,
// quit and per-frame notifications on to whoever adds a callback. Main thread only.
class DDOL : public engine::SingleInstance<DDOL> {
 public:
  // Run with true when the app goes to the background, false when it comes back.
  engine::Event<bool> OnApplicationPauseE;
  // Run when the app quits, before its objects are destroyed.
  engine::Event<> OnApplicationQuitE;
  // Run once per frame, in the relay's Update.
  engine::Event<> OnUpdateE;

  // The relay of the app linked through AppLink, made (an object "DDOL" marked persistent)
  // on first use; null only when no app is linked. (It hides the base's Instance field,
  // which it reads.)
  static DDOL* Instance();
  // Nothing; reaching it through Instance() makes the relay.
  void Preload() {}

  // Becomes the instance and persists; a second relay destroys its own object.
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

}  // namespace Orvik::Common
