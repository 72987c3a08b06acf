#pragma once
#include <string>

namespace Orvik::Ads {

// The ad layer's shared texts: log titles, network names, in-house server commands,
// preference keys and the in-house default creatives' file names.
class ConstValue {
 public:
  // Log titles.
  static constexpr const char* Banner = "Banner";
  static constexpr const char* Interstitial = "Interstitial";
  static constexpr const char* RewardVideo = "RewardVideo";
  static constexpr const char* RewardInter = "RewardInter";
  // Network names (ZuboAds is also the in-house log title and its analytics network name).
  static constexpr const char* AdmobAds = "admob";
  static constexpr const char* ZuboAds = "zubo_ads";
  // In-house server commands.
  static constexpr const char* Token = "token";
  static constexpr const char* AdCount = "ad-count";
  static constexpr const char* AdImpression = "ad-impression";
  static constexpr const char* AdClick = "ad-click";
  static constexpr const char* AdGet = "ad-get";
  // The in-house default ad: preference keys and files.
  static constexpr const char* DefaultTitleKey = "default_title_zubo";
  static constexpr const char* DefaultUrlGameKey = "default_url_zubo";
  static constexpr const char* DefaultIconPath = "default_icon.png";
  static constexpr const char* DefaultBannerPath = "default_banner.png";
  static constexpr const char* DefaultVideoClipPath = "default_video.mp4";
  // Preference counters of shows and clicks.
  static constexpr const char* ShowAdCountKey = "show_ads_count";
  static constexpr const char* ShowZuboAdCountKey = "show_zubo_ads_count";
  static constexpr const char* ClickZuboAdCountKey = "click_zubo_ads_count";

  // The file of downloaded in-house video number `order`: "temp_video_<order>.mp4".
  static std::string GetVideoClipShortPath(int order) { return "temp_video_" + std::to_string(order) + ".mp4"; }
};

}  // namespace Orvik::Ads
