/*
 * Builds the game's own event names from themes, levels and sessions, then logs and sends them
 * without any switch. The Track methods go through the optional-parameter LogEvent to the vector
 * overload, which does the work. The log line and the send are guarded separately, so either still
 * happens when the other's service is absent.
 */
#include "analytics/ga_manager_custom.hpp"

#include <algorithm>
#include <cctype>

#include "common/app_link.hpp"
#include "engine/app/app.hpp"
#include "engine/log/log.hpp"
#include "platform/analytics/analytics.hpp"

using Orvik::Common::AppLink;
using platform::analytics::Parameter;

namespace {
std::string Lower(std::string s) {
  // Taking each character as unsigned char keeps bytes above 127 from reaching std::tolower as
  // negative values, for which its behaviour is undefined.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

GAManagerCustom& GAManagerCustom::Instance() {
  static GAManagerCustom instance;
  return instance;
}

void GAManagerCustom::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  if (auto* app = AppLink::app()) app->log().Info("<color=yellow>GA log:</color> " + name);
  if (auto* sdk = AppLink::analytics()) sdk->LogEvent(name, parameters);
}

void GAManagerCustom::LogEvent(const std::string& name, const std::optional<Parameter>& parameter) {
  std::vector<Parameter> list;
  if (parameter) list.push_back(*parameter);
  LogEvent(name, list);
}

void GAManagerCustom::SetUserProperties(const std::string& name, const std::string& property) {
  if (auto* sdk = AppLink::analytics()) sdk->SetUserProperty(name, property);
}

void GAManagerCustom::TrackStartLevel(const std::string& currentTheme) {
  LogEvent(std::string(platform::analytics::Analytics::EventLevelStart) + "_" + Lower(currentTheme), std::nullopt);
}
void GAManagerCustom::TrackOpenEgg(const std::string& currentTheme) {
  // The theme "Jungle" gives "open_egg_jungle"; only letter case changes, so a space in a theme
  // name would stay in the event name.
  LogEvent("open_egg_" + Lower(currentTheme), std::nullopt);
}
void GAManagerCustom::TrackLevel(int order) { LogEvent("level_" + std::to_string(order), std::nullopt); }
void GAManagerCustom::TrackSession(int levelOrder, int sessionOrder) {
  // The level comes first: level 3, session 2 gives "session_3_2".
  LogEvent("session_" + std::to_string(levelOrder) + "_" + std::to_string(sessionOrder), std::nullopt);
}
void GAManagerCustom::TrackRewardAds() { LogEvent("show_reward_ads", std::nullopt); }
void GAManagerCustom::TrackInterAds() { LogEvent("show_inter_ads", std::nullopt); }
