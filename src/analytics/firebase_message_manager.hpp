#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/store/record.hpp"

namespace Orvik::FirebaseLib::FCM {

// The push-token facade, itself a settings record (asset "FCM setting", type
// "FirebaseMessageManager", no fields). It asks the messaging service for the device's
// registration token once per run, on the persistent relay DDOL, and hands it to whoever
// asks. Main thread only: the service completes its task on its own thread, and the task
// is polled here once per frame.
//
// A task that fails is logged and leaves the token absent: waiters keep waiting, as they
// do when the task never completes. With the record missing nothing is fetched (see
// Instance).
class FirebaseMessageManager : public engine::Record {
 public:
  static constexpr const char* AssetName = "FCM setting";

  // The fetched token; empty until isTokenReady.
  std::string userToken;
  bool isTokenReady = false;

  // The record, loaded through LoadSource on first access, which starts the token fetch on
  // DDOL. While the record is missing every access looks again and logs the error, and
  // answers with a stand-in that never fetches (its waiters wait for good).
  static FirebaseMessageManager& Instance();
  // Nothing; calling it through Instance() forces the load and so starts the fetch.
  void Preload() {}

  const std::string& UserToken() const { return userToken; }
  bool IsTokenReady() const { return isTokenReady; }

  // Waits on DDOL, testing IsTokenReady once per frame from the next frame on, and calls
  // `onTokenReady` (when set) with the token in the first frame it is ready. Any number of
  // callers may wait; each is called once. A caller after the fetch needs no new one.
  void CheckAndGetToken(std::function<void(const std::string&)> onTokenReady);

 private:
  void StartFetch();

  std::weak_ptr<FirebaseMessageManager> self_;  // the store owns the record
};

}  // namespace Orvik::FirebaseLib::FCM
