#include "common/app_link.hpp"

#include "engine/app/app.hpp"
#include "engine/host/host.hpp"
#include "platform/analytics/analytics.hpp"

namespace Orvik::Common {

namespace {
engine::App* linked_app = nullptr;
std::unique_ptr<platform::analytics::Analytics> linked_analytics;
}  // namespace

AppLink::Scope::Scope(engine::App& app) : previous_app_(linked_app), previous_analytics_(std::move(linked_analytics)) {
  linked_app = &app;
}

AppLink::Scope::~Scope() {
  linked_analytics.reset();  // joins its worker before the app it logs to goes
  linked_app = previous_app_;
  linked_analytics = std::move(previous_analytics_);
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

}  // namespace Orvik::Common
