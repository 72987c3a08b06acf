/*
 * Polls an asynchronous push-token task from frame routines and keeps the result on a settings
 * record. Instance() loads the record and starts FetchToken on the relay; FetchToken fills
 * userToken and raises isTokenReady, the flag that the WaitForToken routines started by
 * CheckAndGetToken watch. The routines hold the record weakly, so a pending fetch or waiter does
 * not keep it alive once its store is gone.
 */
#include "analytics/firebase_message_manager.hpp"

#include "common/app_link.hpp"
#include "common/ddol.hpp"
#include "common/load_source.hpp"
#include "engine/app/app.hpp"
#include "engine/log/log.hpp"
#include "engine/store/resource_store.hpp"
#include "platform/messaging/messaging.hpp"

namespace Orvik::FirebaseLib::FCM {

using Common::AppLink;
using Common::DDOL;
using platform::messaging::TokenTask;

namespace {
// Once the store that owns it is gone (another app) the record is looked up again.
std::weak_ptr<FirebaseMessageManager> loaded;

engine::Routine FetchToken(std::weak_ptr<FirebaseMessageManager> record, std::shared_ptr<const TokenTask> task) {
  // Awaitables with captures are named locals: g++ 12 destroys temporaries of a co_await
  // expression twice.
  auto completed = engine::Until([task] { return task->IsCompleted(); });
  co_await completed;
  // The record may have gone while the task ran; the result then has nowhere to go and is dropped.
  auto self = record.lock();
  if (!self) co_return;
  if (task->IsFaulted()) {
    if (auto* app = AppLink::app())
      app->log().Error("FirebaseMessageManager: the push token could not be fetched (" + task->Error() +
                       "); running without one");
    co_return;
  }
  self->userToken = task->Result();
  self->isTokenReady = true;
}

engine::Routine WaitForToken(std::weak_ptr<FirebaseMessageManager> record,
                             std::function<void(const std::string&)> onTokenReady) {
  // A record that is gone makes the condition false, so its waiters are not called.
  auto ready = engine::Until([record] {
    auto self = record.lock();
    return self && self->isTokenReady;
  });
  co_await ready;
  auto self = record.lock();
  if (self && onTokenReady) onTokenReady(self->userToken);
}
}  // namespace

FirebaseMessageManager& FirebaseMessageManager::Instance() {
  if (auto record = loaded.lock()) return *record;
  if (auto* app = AppLink::app()) {
    auto& store = app->resources();
    // The guard matters because lookups repeat while the record is missing, and each one passes
    // here again.
    if (!store.HasRecordType("FirebaseMessageManager"))
      store.RegisterRecordType<FirebaseMessageManager>("FirebaseMessageManager");
  }
  if (auto record = Common::LoadSource::LoadObject<FirebaseMessageManager>(AssetName)) {
    loaded = record;
    // Must come before StartFetch, which hands self_ to the routine; an empty pointer there would
    // discard the token.
    record->self_ = record;
    record->StartFetch();
    return *record;
  }
  if (auto* app = AppLink::app()) {
    app->log().Error(std::string("FirebaseMessageManager: the \"") + AssetName +
                     "\" record is missing from the content; no push token is fetched");
  }
  // Its self_ stays empty, so a waiter's lock() yields null and its callback does not run.
  static FirebaseMessageManager missing;
  return missing;
}

void FirebaseMessageManager::StartFetch() {
  isTokenReady = false;
  DDOL* relay = DDOL::Instance();
  auto* sdk = AppLink::messaging();
  if (!relay || !sdk) return;
  relay->StartRoutine(FetchToken(self_, sdk->GetTokenAsync()));
}

void FirebaseMessageManager::CheckAndGetToken(std::function<void(const std::string&)> onTokenReady) {
  if (DDOL* relay = DDOL::Instance()) relay->StartRoutine(WaitForToken(self_, std::move(onTokenReady)));
}

}  // namespace Orvik::FirebaseLib::FCM
