#include "common/internet_manager.hpp"

#include "common/app_link.hpp"
#include "engine/app/app.hpp"
#include "engine/host/host.hpp"
#include "engine/scene/component.hpp"

namespace Orvik::Common {

namespace {
// One condition for every wait; it keeps no state of its own.
const std::function<bool()>& Connected() {
  static const std::function<bool()> connected = [] { return InternetManager::IsInternetAvailable(); };
  return connected;
}
}  // namespace

bool InternetManager::IsInternetAvailable() {
  engine::App* app = AppLink::app();
  return app && app->host().reachability() != engine::Reachability::NotReachable;
}

void InternetManager::WaitInternet(engine::Component* host, std::function<void()> callback) {
  if (!host) return;
  host->StartRoutine(IEWaitInternet(std::move(callback)));
}

engine::Routine InternetManager::IEWaitInternet(std::function<void()> callback) {
  auto connected = engine::Until(Connected());  // a named local: g++ 12 destroys co_await temporaries twice
  co_await connected;
  if (callback) callback();
}

}  // namespace Orvik::Common
