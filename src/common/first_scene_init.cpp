#include "common/first_scene_init.hpp"

#include "analytics/firebase_message_manager.hpp"
#include "analytics/ga_manager.hpp"
#include "common/app_link.hpp"
#include "common/ddol.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/time/time.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/scene_manager.hpp"
#include "platform/analytics/analytics.hpp"

namespace Orvik::Common {

void FirstSceneInit::Start() {
  context().time().SetTargetFrameRate(60);
  if (auto* relay = DDOL::Instance()) relay->Preload();
  onSetup.Raise();
  // The engine's own usage analytics, performance reports and device statistics would be
  // switched off here; this engine collects none of them.
  InitFirebase();
  StartRoutine(WaitInitDone());
}

void FirstSceneInit::InitFirebase() {
  auto* analytics = AppLink::analytics();
  if (!analytics) {  // no app linked: nothing to wait for
    isDone_->store(true, std::memory_order_release);
    return;
  }
  analytics->CheckAndFixDependencies([done = isDone_, &log = context().log()](platform::analytics::DependencyStatus status) {
    // On the service's worker thread: the log is safe from any thread, and the flag is the
    // one thing handed to the main loop. (The stand-in has no app instance to obtain.)
    const std::string name = platform::analytics::DependencyStatusName(status);
    log.Info("Init Firebase: " + name);
    if (status != platform::analytics::DependencyStatus::Available)
      log.Error("Could not resolve all Firebase dependencies: " + name);
    done->store(true, std::memory_order_release);
  });
}

engine::Routine FirstSceneInit::WaitInitDone() {
  auto answered = engine::Until([done = isDone_] { return done->load(std::memory_order_acquire); });
  co_await answered;  // a named local: g++ 12 destroys co_await temporaries twice
  FirebaseLib::FA::GAManager::Instance().Preload();
  FirebaseLib::FCM::FirebaseMessageManager::Instance().Preload();
  if (!nextScene.empty()) context().scenes().LoadScene(nextScene);
}

}  // namespace Orvik::Common
