#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/safe_call_back.hpp"
#include "ads/zubo/ad_asset.hpp"
#include "ads/zubo/ad_get_data.hpp"
#include "ads/zubo/zubo_ads_config.hpp"
#include "engine/scene/event.hpp"
#include "engine/scene/ref.hpp"

namespace Orvik::Ads {

class InterstitialScreen;
class VideoRewardScreen;

// The in-house ad inventory, on the ads facade's persistent object. Setup loads the ad
// kept on the device from the last run (the default creatives), waits for the push token,
// registers the device ("token"), fetches the ad list ("ad-get") once per run and downloads
// every ad's creatives, each on its own retry schedule. A chain that fails (no answer, or a
// spoiled one) is tried again on the creatives' schedule (DownloadAssets::retryTimes, from its
// second step; waiting for the network while offline), and at once when a show finds no ad. The first ad to arrive whole
// becomes the next run's default and raises updateAdsAssets. Shows pick an able ad at
// random (the default one while no server ad is able) and hand it to the ad screens.
// Everything runs on this component, on the main thread.
class ZuboAdsManager : public SafeCallBack {
 public:
  using AdAsset = Orvik::Ads::AdAsset;

  static constexpr const char* InterPortraitTemplate = "Interstitials ads portrait";
  static constexpr const char* InterLandscapeTemplate = "Interstitials ads landscape";
  static constexpr const char* VideoPortraitTemplate = "Video reward ads portrait";
  static constexpr const char* VideoLandscapeTemplate = "Video reward ads landscape";
  // At most this many ads of a list are taken (each keeps a video in the file area).
  static constexpr size_t MaxAds = 20;

  // The settings record "ZuboAds config" of the linked app, looked up on first use and kept
  // while its store holds it; while it is missing each use looks again. Null when missing.
  static std::shared_ptr<ZuboAdsConfig> Config();

  // The start-up sequence, once: nothing without the record ("Not found: Zubo Ads config")
  // or with isBlockAds; otherwise the default creatives, then the token and the server chain.
  void Setup();

  // Server ads are showable, and the network is not switched off.
  bool HasAdsFromServer() const;
  // The default creatives or server ads.
  bool HasAds() const;
  bool IsDefaultAssetsAble() const { return isDefaultAssetsAble; }
  bool IsInforAdsAble() const { return isInforAdsAble; }
  const AdGetData& AdsStats() const { return adsStats; }
  bool IsAdsAssetsAble() const { return isAdsAssetsAble; }
  std::vector<std::shared_ptr<AdAsset>>& ListAdAssets() { return listAdAssets; }
  // Raised once, when the first server ad becomes showable.
  engine::Event<>& UpdateAdsAssets() { return updateAdsAssets; }

  // The two screens, made on first use from the template of the screen's orientation as a
  // child of this object, and kept; null (and an error line) when the template is missing.
  InterstitialScreen* InterAds();
  VideoRewardScreen* VideoRewardAds();

  // Shows an in-house interstitial: true when one is shown, and onShowAdFinished(true) runs
  // once it is closed. Otherwise false, with onShowAdFinished(false) inside the call (and
  // the server chain started again when no ad was ready). Callbacks may be empty.
  bool ShowInterstitial(std::function<void(bool)> onShowAdFinished);
  // Shows an in-house rewarded video: true when one is shown; when it closes, onSuccess if
  // it was watched to the end, then onClosed. With the network off, onSuccess at once and
  // false; with no ad, onClosed at once, false, and the server chain again.
  bool ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed);

  // The default creatives (also starting the server chain), or null.
  std::shared_ptr<AdAsset> GetDefaultAssetIfHas();

 private:
  void LoadDefaultAssets();
  void RequestInforAndDownloadAdsAssets();
  void RequestAdsInfor(std::function<void()> onComplete);
  void RequestAdsAssets();
  // The failed chain's next try, after the schedule's next wait; one at a time.
  void ScheduleChainRetry();
  void OnAdAble(int order);
  void OverrideDefaultAssets(const AdAsset& adAsset, int order);
  std::shared_ptr<AdAsset> GetAdAsset();
  void Log(const std::string& msg, const std::string& title = "zubo_ads") const;
  // The screen component of a template, instantiated under this object.
  template <class Screen>
  Screen* MakeScreen(const char* portrait, const char* landscape, engine::Ref<engine::Component>& holder);

  AdGetData adsStats;
  engine::Event<> updateAdsAssets;
  std::vector<std::shared_ptr<AdAsset>> listAdAssets;
  bool listMade = false;
  std::shared_ptr<AdAsset> defaultAssets;
  // Valid while the component holding each is alive.
  InterstitialScreen* interAds = nullptr;
  VideoRewardScreen* videoRewardAds = nullptr;
  engine::Ref<engine::Component> interAdsHolder, videoRewardAdsHolder;
  bool isInforAdsAble = false;
  bool isRequestingInfor = false;
  int chainRetryTurn = 0;
  bool chainRetryPending = false;
  bool isAdsAssetsAble = false;
  bool isRequestingAdsAssets = false;
  bool isDefaultAssetsAble = false;
};

}  // namespace Orvik::Ads
