#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/event.hpp"

namespace Orvik::Common {

// The library's start-up sequence, on a component of the first scene. On its first frame:
// 60 frames per second; the persistent relay DDOL made; onSetup raised; the analytics
// service's dependency check started. Once the check has answered (whatever the answer,
// tested once per frame from the next frame on): the analytics facade GAManager and the
// push facade FirebaseMessageManager are preloaded (which starts the push-token fetch), and
// nextScene, when set, is loaded.
//
// The check answers on the service's worker thread; there it only logs "Init Firebase:
// <status>" (and, when the status is not Available, the error "Could not resolve all
// Firebase dependencies: <status>") and sets the done flag the main loop polls.
class FirstSceneInit : public engine::Component {
 public:
  // The scene loaded once start-up is done; empty: stay in the first scene.
  std::string nextScene;
  // Raised on the first frame, after the relay exists; its listeners are the scene's wiring.
  engine::Event<> onSetup;
  const engine::Event<>& OnSetup() const { return onSetup; }

  // Whether the dependency check has answered.
  bool isDone() const { return isDone_->load(std::memory_order_acquire); }

  void Start() override;

 private:
  void InitFirebase();
  engine::Routine WaitInitDone();

  // Shared with the worker's continuation, which may outlive this component.
  std::shared_ptr<std::atomic<bool>> isDone_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace Orvik::Common
