#pragma once
#include <memory>
#include <string>

#include "ads/banner_size_op.hpp"
#include "engine/store/record.hpp"
#include "platform/ads/ad_types.hpp"

namespace Orvik::Ads {

// The AdMob client's settings: one record per platform, type "AdmobConfig", fields under
// their own names (content/FORMAT.md). The identifier getters answer the empty string for
// a format that is off, and the network's published test identifiers with useTestID.
class AdmobConfig : public engine::Record {
 public:
  static constexpr const char* AssetNameAndroid = "Admob config android";     // loaded on Android
  static constexpr const char* AssetNameIOS = "Admob config ios";             // loaded everywhere else
  static constexpr const char* AssetNameCommon = "Admob config android-ios";  // never loaded
  static constexpr const char* TypeName = "AdmobConfig";

  // The record of the running platform from the linked app's store; null when it is missing
  // (the caller reports it) or no app is linked.
  static std::shared_ptr<AdmobConfig> Load();
  // The asset name Load looks for on this platform.
  static const char* AssetName();

  void Read(engine::RecordReader& reader) override;

  bool EnableLog() const { return enableLog; }
  bool UseTestID() const { return useTestID; }
  bool IsBlockAds() const { return isBlockAds; }
  void SetIsBlockAds(bool value) { isBlockAds = value; }
  bool RequestOnLoadFailed() const { return requestOnLoadFailed; }
  bool UseBannerAd() const { return useBannerAd; }
  BannerSizeOp BannerSize() const { return bannerSize; }
  bool ShowBannerOnBottom() const { return showBannerOnBottom; }
  bool AutoShowBanner() const { return autoShowBanner; }
  bool UseInterstitialAd() const { return useInterstitialAd; }
  float Inter_Interval() const { return inter_interval; }
  bool UseRewardVideoAd() const { return useRewardVideoAd; }
  float Rv_interval() const { return rv_interval; }
  bool UseAOA() const { return useAOA; }

  std::string AppId() const;
  std::string BannerID() const;
  std::string InterID() const;
  std::string RewardVideoID() const;
  std::string AOAID() const;
  std::string NativeID() const;

  // The size a BannerSizeOp number asks the network for; unknown numbers give the smart banner.
  static platform::ads::AdSize SizeFor(BannerSizeOp size);

  // The stored fields; tests and the record reader set them.
  bool enableLog = false;
  bool useTestID = false;
  bool isBlockAds = false;
  bool requestOnLoadFailed = true;
  std::string appID;
  bool useBannerAd = false;
  std::string bannerID;
  BannerSizeOp bannerSize = BannerSizeOp::SmartBanner;
  bool autoShowBanner = false;
  bool showBannerOnBottom = false;
  bool useInterstitialAd = false;
  std::string interID;
  float inter_interval = 0;
  bool useRewardVideoAd = false;
  std::string rewardVideoID;
  float rv_interval = 0;
  bool useAOA = false;
  std::string aoaID;
  bool useNative = false;
  std::string nativeID;

 private:
  std::string Unit(bool use, const std::string& own, const char* testAndroid, const char* testOther) const;
};

}  // namespace Orvik::Ads
