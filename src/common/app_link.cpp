/*
 * Holds one process-wide link to an app together with the three services made for it. Scopes nest:
 * construction sets the current link and services aside and destruction brings them back, so they
 * must end in the reverse of the order they began. The accessors create a service on the first
 * call under a link and return that same object while the link is current.
 */
#include "common/app_link.hpp"

#include "engine/app/app.hpp"
#include "engine/host/host.hpp"
#include "platform/ads/test_ad_network.hpp"
#include "platform/analytics/analytics.hpp"
#include "platform/messaging/messaging.hpp"

namespace Orvik::Common {

namespace {
engine::App* linked_app = nullptr;
std::unique_ptr<platform::analytics::Analytics> linked_analytics;
std::unique_ptr<platform::messaging::Messaging> linked_messaging;
std::unique_ptr<platform::ads::TestAdNetwork> linked_ads;
}  // namespace

// Moving from a unique_ptr leaves it null, so the new app starts without services and inherits
// none made for the previous one.
AppLink::Scope::Scope(engine::App& app)
    : previous_app_(linked_app),
      previous_analytics_(std::move(linked_analytics)),
      previous_messaging_(std::move(linked_messaging)),
      previous_ads_(std::move(linked_ads)) {
  linked_app = &app;
}

AppLink::Scope::~Scope() {
  // Both join their workers before the app they log to goes.
  linked_analytics.reset();
  linked_messaging.reset();
  linked_ads.reset();
  // The outer link returns once this app's services are gone, and gets back the very objects it
  // had.
  linked_app = previous_app_;
  linked_analytics = std::move(previous_analytics_);
  linked_messaging = std::move(previous_messaging_);
  linked_ads = std::move(previous_ads_);
}

engine::App* AppLink::app() { return linked_app; }

platform::analytics::Analytics* AppLink::analytics() {
  if (!linked_app) return nullptr;
  if (!linked_analytics) {
    linked_analytics =
        std::make_unique<platform::analytics::Analytics>(linked_app->host().persistentDataPath(), linked_app->log());
  }
  return linked_analytics.get();
}

platform::messaging::Messaging* AppLink::messaging() {
  if (!linked_app) return nullptr;
  if (!linked_messaging) {
    linked_messaging =
        std::make_unique<platform::messaging::Messaging>(linked_app->host().persistentDataPath(), linked_app->log());
  }
  return linked_messaging.get();
}

platform::ads::TestAdNetwork* AppLink::ads() {
  if (!linked_app) return nullptr;
  if (!linked_ads) linked_ads = std::make_unique<platform::ads::TestAdNetwork>();
  return linked_ads.get();
}

}  // namespace Orvik::Common
