#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/store/record.hpp"
#include "platform/analytics/parameter.hpp"

namespace Orvik::FirebaseLib::FA {

// The ad layer's analytics facade, itself a settings record (asset "GA setting", type
// "GAManager"). Events carry no parameters: what varies is built into the name.
//
// With the record missing, Instance() logs the error on every access and answers with a
// stand-in whose switches are both off: ad events are dropped, without log lines, until
// the content has the record. (The alternative, sending with the defaults, would report
// under settings nobody wrote.)
class GAManager : public engine::Record {
 public:
  static constexpr const char* AssetName = "GA setting";

  // The ad-event name stems.
  struct EventName {
    static constexpr const char* Interstitial_Pos = "inter_pos";
    static constexpr const char* Interstitial_Show = "inter_show";
    static constexpr const char* Interstitial_Click = "inter_click";
    static constexpr const char* RewardVideo_Pos = "rv_display";
    static constexpr const char* RewardVideo_Show = "rv_show";
    static constexpr const char* RewardVideo_Click = "rv_click";
    static constexpr const char* RewardInter_Pos = "ri_pos";
    static constexpr const char* RewardInter_Show = "ri_show";
    static constexpr const char* Icons_Display = "icons_display";
    static constexpr const char* Icons_Click = "icons_click";
    static constexpr const char* Native_Display = "native_display";
    static constexpr const char* Native_Click = "native_click";
  };

  // Write a log line for every event and user property.
  bool debug = true;
  // Pass events and user properties on to the analytics service.
  bool sendTracking = true;

  // The record, loaded through LoadSource on first access, after which the service's
  // collection is switched on. While the record is missing every access looks again, logs
  // the error and switches collection on again (see the class comment for what follows).
  static GAManager& Instance();
  // Nothing; calling it through Instance() forces the load.
  void Preload() {}

  // Log line "<color=yellow>GA log:</color> <name>" when debug; sent when sendTracking.
  void LogEvent(const std::string& name, const std::vector<platform::analytics::Parameter>& parameters);
  // The same; no parameter sends the bare event, one sends a one-element list.
  void LogEvent(const std::string& name, const std::optional<platform::analytics::Parameter>& parameter);
  // Log line "<color=blue>GA properties:</color> <name>_<property>" when debug; set when sendTracking.
  void SetUserProperties(const std::string& name, const std::string& property);

  void TrackPosInterAds(const std::string& pos);                            // inter_pos_<pos>
  void TrackShowInterAds(const std::string& showPos, const std::string& adsNet);  // inter_show_<net>_<pos>
  void TrackClickInterAds();                                                 // inter_click
  void TrackDisplayRewardVideoAds(const std::string& displayPos);            // rv_display_<pos>
  void TrackShowRewardVideoAds(const std::string& showPos, const std::string& adsNet);  // rv_show_<net>_<pos>
  void TrackClickVideoRewardAds();                                           // rv_click
  void TrackPosRewardInterAds(const std::string& pos);                      // ri_pos_<pos>
  void TrackShowRewardInterAds(const std::string& showPos);                  // ri_show_<pos>
  void TrackShowIcons();                                                     // icons_display
  void TrackClickIcons();                                                    // icons_click
  void TrackShowNative();                                                    // native_display
  void TrackClickNative();                                                   // native_click

  void Read(engine::RecordReader& reader) override;
};

}  // namespace Orvik::FirebaseLib::FA
