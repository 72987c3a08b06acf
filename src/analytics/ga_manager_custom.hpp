#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/parameter.hpp"

// The game's own analytics facade. Unlike the ad layer's GAManager it has no switches: every
// event is logged ("<color=yellow>GA log:</color> <name>") and sent. Theme names are lower
// case in event names.
class GAManagerCustom {
 public:
  // Made on first access and kept for the process.
  static GAManagerCustom& Instance();

  void LogEvent(const std::string& name, const std::vector<platform::analytics::Parameter>& parameters);
  // No parameter sends the bare event, one sends a one-element list.
  void LogEvent(const std::string& name, const std::optional<platform::analytics::Parameter>& parameter);
  // Sets the user property, without a log line.
  void SetUserProperties(const std::string& name, const std::string& property);

  void TrackStartLevel(const std::string& currentTheme);  // level_start_<theme>
  void TrackOpenEgg(const std::string& currentTheme);     // open_egg_<theme>
  void TrackLevel(int order);                             // level_<order>
  void TrackSession(int levelOrder, int sessionOrder);    // session_<level>_<session>
  void TrackRewardAds();                                  // show_reward_ads
  void TrackInterAds();                                   // show_inter_ads

 private:
  GAManagerCustom() = default;
};
