#include "analytics/ga_manager.hpp"

#include <memory>

#include "common/app_link.hpp"
#include "common/load_source.hpp"
#include "engine/log/log.hpp"
#include "engine/store/record_reader.hpp"
#include "platform/analytics/analytics.hpp"

namespace Orvik::FirebaseLib::FA {

using Common::AppLink;
using platform::analytics::Parameter;

namespace {
// The store owns the record; once the store is gone (another app) it is looked up again.
std::weak_ptr<GAManager> loaded;

// Does nothing when the analytics service is absent.
void CollectionOn() {
  if (auto* sdk = AppLink::analytics()) sdk->SetAnalyticsCollectionEnabled(true);
}
}  // namespace

GAManager& GAManager::Instance() {
  if (auto record = loaded.lock()) return *record;
  if (auto record = Common::LoadSource::LoadObject<GAManager>(AssetName)) {
    loaded = record;
    // Runs once per loaded record, since later accesses return early while the weak pointer still
    // locks.
    CollectionOn();
    return *record;
  }
  if (auto* app = AppLink::app()) {
    app->log().Error(std::string("GAManager: the \"") + AssetName +
                     "\" record is missing from the content; ad analytics events are dropped");
  }
  CollectionOn();
  static GAManager missing;
  missing.debug = false;
  missing.sendTracking = false;
  return missing;
}

void GAManager::Read(engine::RecordReader& reader) {
  // The fallback values match the field initialisers in the header, so keep the two in step.
  debug = reader.GetBool("debug", true);
  sendTracking = reader.GetBool("sendTracking", true);
}

// The switches don't depend on each other: with debug on and sendTracking off, an event is logged
// but not sent.
void GAManager::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  if (debug) {
    if (auto* app = AppLink::app()) app->log().Info("<color=yellow>GA log:</color> " + name);
  }
  if (sendTracking) {
    if (auto* sdk = AppLink::analytics()) sdk->LogEvent(name, parameters);
  }
}

void GAManager::LogEvent(const std::string& name, const std::optional<Parameter>& parameter) {
  std::vector<Parameter> list;
  if (parameter) list.push_back(*parameter);
  // Passing a vector selects the other overload, so this is not a recursive call.
  LogEvent(name, list);
}

void GAManager::SetUserProperties(const std::string& name, const std::string& property) {
  if (debug) {
    if (auto* app = AppLink::app()) app->log().Info("<color=blue>GA properties:</color> " + name + "_" + property);
  }
  if (sendTracking) {
    if (auto* sdk = AppLink::analytics()) sdk->SetUserProperty(name, property);
  }
}

void GAManager::TrackPosInterAds(const std::string& pos) {
  LogEvent(std::string(EventName::Interstitial_Pos) + "_" + pos, std::nullopt);
}
// The network goes before the position in the name, the reverse of the argument order: showPos
// "home" with adsNet "netA" gives "inter_show_netA_home".
void GAManager::TrackShowInterAds(const std::string& showPos, const std::string& adsNet) {
  LogEvent(std::string(EventName::Interstitial_Show) + "_" + adsNet + "_" + showPos, std::nullopt);
}
void GAManager::TrackClickInterAds() { LogEvent(EventName::Interstitial_Click, std::nullopt); }
void GAManager::TrackDisplayRewardVideoAds(const std::string& displayPos) {
  LogEvent(std::string(EventName::RewardVideo_Pos) + "_" + displayPos, std::nullopt);
}
void GAManager::TrackShowRewardVideoAds(const std::string& showPos, const std::string& adsNet) {
  LogEvent(std::string(EventName::RewardVideo_Show) + "_" + adsNet + "_" + showPos, std::nullopt);
}
void GAManager::TrackClickVideoRewardAds() { LogEvent(EventName::RewardVideo_Click, std::nullopt); }
void GAManager::TrackPosRewardInterAds(const std::string& pos) {
  LogEvent(std::string(EventName::RewardInter_Pos) + "_" + pos, std::nullopt);
}
// Unlike the other two Show events that take a position, this one has no network part: "home"
// gives "ri_show_home".
void GAManager::TrackShowRewardInterAds(const std::string& showPos) {
  LogEvent(std::string(EventName::RewardInter_Show) + "_" + showPos, std::nullopt);
}
void GAManager::TrackShowIcons() { LogEvent(EventName::Icons_Display, std::nullopt); }
void GAManager::TrackClickIcons() { LogEvent(EventName::Icons_Click, std::nullopt); }
void GAManager::TrackShowNative() { LogEvent(EventName::Native_Display, std::nullopt); }
void GAManager::TrackClickNative() { LogEvent(EventName::Native_Click, std::nullopt); }

}  // namespace Orvik::FirebaseLib::FA
