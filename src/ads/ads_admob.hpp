#pragma once
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "ads/admob_config.hpp"
#include "ads/safe_call_back.hpp"
#include "engine/scene/event.hpp"

namespace platform::ads {
class BannerView;
class FullScreenAd;
class TestAdNetwork;
struct AdError;
}  // namespace platform::ads

namespace Orvik::Ads {

// The game's client of the AdMob network (reached through the linked app's SDK stand-in,
// Common::AppLink::ads()). It keeps one interstitial and one rewarded video loaded, loads a
// banner at start-up (autoShowBanner) or when one is first asked for, optionally keeps an
// app-open ad loaded, reloads failed formats on a back-off schedule of real time and waits
// for a connection before loading. Added to the ads facade's persistent object, then Setup.
//
// The network answers on a thread of its own; every step of handling an answer (flags,
// retry indices, held ads, the time-scale reset, scheduling, the callers' callbacks) runs on
// the main loop, in the frame after the answer. Callers' callbacks are never invoked inside
// a show call unless nothing could be shown. Main thread only.
class AdsAdmob : public SafeCallBack {
 public:
  // Seconds of real time before attempt number i of a format after i failures; the last
  // slot repeats.
  static constexpr std::array<int, 14> retryTimes = {0, 2, 5, 10, 20, 60, 60, 120, 120, 240, 240, 400, 400, 600};

  // Loads the platform's settings record and starts the network. A missing record is
  // logged and leaves the client idle for good: nothing is available, shows give their
  // no-ad outcome. With isBlockAds nothing is initialised or requested.
  void Setup();
  // The loaded record; null before Setup or when it was missing.
  AdmobConfig* Config() const { return config.get(); }

  // The banner's height in pixels; 0 without a loaded banner view.
  float BannerHeight() const;
  // An interstitial / rewarded video is held and showable. When not (and ads are not
  // blocked), a request of that format is scheduled unless one is under way.
  bool HasInter();
  bool HasRewardVideo();
  // Raised on the main loop each time a rewarded video has loaded.
  engine::Event<> OnRewardAdLoaded;

  // Shows the banner, or asks for one and shows it once loaded.
  void ShowBanner();
  // Hides / destroys the banner view, when one exists, and forgets a pending show.
  void HideBanner();
  void DestroyBanner();

  // Shows the held interstitial; `callback(true)` runs on the main loop after it closes,
  // `callback(false)` after it failed to show. Blocked or not ready: callback(false) inside
  // the call (and, not ready, a request is scheduled).
  void ShowInterstitial(std::function<void(bool)> callback);
  void DestroyInter();
  // Shows the held rewarded video: onSuccess on the main loop once the reward is earned,
  // then onClosed once it is closed (or failed to show). Not ready: onClosed inside the call
  // and a request. With isBlockAds: onSuccess inside the call, never onClosed.
  void ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed);

  // Drops any held app-open ad and loads one (no retry when it fails).
  void LoadAppOpenAd();
  bool IsAOAAvailable() const;
  // Shows the held app-open ad: onSuccess on the main loop after it closes; `onClosed` is
  // the failure callback (kept as onAOAFailed): inside the call when none is ready, on the
  // main loop when the ad fails to open.
  void ShowAppOpenAd(std::function<void()> onSuccess, std::function<void()> onClosed);

  void Awake() override;
  void OnDestroy() override;

 private:
  enum class Format { Banner, Interstitial, RewardedVideo };
  // The network's answers reach the client through this, from the network's thread, until
  // the client is gone.
  struct Gate {
    std::mutex mutex;
    AdsAdmob* client = nullptr;
  };

  platform::ads::TestAdNetwork* Network() const;
  // Queues `step` on the client's main-loop queue while the client lives; from any thread.
  // What the network calls back captures the gate, never relies on the client itself.
  static void Deliver(const std::shared_ptr<Gate>& gate, std::function<void()> step);
  bool Blocked() const { return !config || config->IsBlockAds(); }

  void Log(Format format, const std::string& text) const;
  void LogError(Format format, const std::string& text) const;
  void Plain(const std::string& text) const;
  void PlainError(const std::string& text) const;

  void OnInitialized();
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardVideo();
  // Schedules the load step of a format: after retryTimes[retry], then once connected.
  void Schedule(Format format, bool& requesting, int& retry, std::function<void()> load);
  void WhenConnected(Format format, std::function<void()> load);
  void DoRequestBanner();
  void DoRequestInterstitial();
  void DoRequestReward();

  void OnBannerAdLoaded();
  void OnBannerAdFailedToLoad(const std::string& message);
  void OnInterLoadResult(std::shared_ptr<platform::ads::FullScreenAd> ad, const std::string* error);
  void OnInterClosed();
  void OnInterFailedToShow(const std::string& message);
  void OnRewardLoadResult(std::shared_ptr<platform::ads::FullScreenAd> ad, const std::string* error);
  void OnRewardClosed();
  void OnRewardFailedToShow(const std::string& message);
  void OnRewardEarnedReward();
  void OnAppOpenLoadResult(std::shared_ptr<platform::ads::FullScreenAd> ad, const std::string* error);

  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
  std::shared_ptr<platform::ads::BannerView> bannerView;
  std::shared_ptr<platform::ads::FullScreenAd> inter;
  std::shared_ptr<platform::ads::FullScreenAd> rewardVideo;
  std::shared_ptr<platform::ads::FullScreenAd> appOpenAd;
  std::function<void()> onRewardSuccess, onRewardClose;
  std::function<void()> onAOASuccess, onAOAFailed;
  std::function<void(bool)> onInterSuccess;
  bool isRequestingBanner = false;
  bool isRequestingInter = false;
  bool isRequestingRewardVideo = false;
  bool waitToShowBanner = false;
  bool isBannerShowing = false;
  // The one condition every wait for a connection tests, made on first use.
  std::shared_ptr<const std::function<bool()>> ieWaitInternet;
  int retryRewardItem = 0;
  int retryInters = 0;
  int retryBanner = 0;
  std::shared_ptr<AdmobConfig> config;
};

}  // namespace Orvik::Ads
