#pragma once
#include <functional>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Log;
class Transform;
}  // namespace engine

namespace Orvik::Ads {

class ZuboAdsManager;

// The single entry point through which the game asks for ads: a persistent component on an
// object of its own, made on first use. Until the networks sit behind it (the AdMob client
// and the in-house inventory, owned by this object), nothing is ever available, and every
// operation gives the no-ad outcome below, inside the call.
//
// What a caller can rely on, with networks or without:
//  - ShowInterstitial(f): when no interstitial may be shown, f(false) runs inside the call;
//    when one is shown, f(true) runs on the main loop after it closes, never inside the call.
//  - ShowRewardVideo(onSuccess, onClosed): when none can be shown, onClosed runs inside the
//    call and onSuccess not at all; when one is shown, onSuccess (once the reward is earned)
//    then onClosed run later on the main loop.
//  - Callbacks may be empty. Main thread only.
//
// The availability and show operations are virtual so that a stand-in facade (for tests) can
// give other answers: an AdsManager-derived component made before anything asks for the
// facade becomes the instance when it wakes.
class AdsManager : public engine::Component {
 public:
  // The facade, made on first use (an object "AdsManager" marked persistent) in the app
  // linked through Orvik::Common::AppLink; null only when no app is linked.
  static AdsManager* Instance();

  // The ad layer's log lines. They go to the log set with UseLog, which the facade does when
  // it is created; before that, to the linked app's log; with neither, nowhere.
  // Log writes "<color=green>Ads log [<title>]:</color> <msg>" at information level when
  // enableLog is true; LogError always writes "<color=red>Ads log [<title>]:</color> <msg>"
  // at error level.
  static void Log(const std::string& title, const std::string& msg, bool enableLog);
  static void LogError(const std::string& title, const std::string& msg);
  // The log the two lines above write to (null: back to the linked app's log).
  static void UseLog(engine::Log* log);

  // Invoked each time a rewarded video has loaded (never while no network is behind it).
  std::function<void()> OnRewardAvailable;
  // Interstitial spacing after an interstitial or a rewarded video, seconds of game time.
  float inter_interval = 0;
  float rv_interval = 0;
  // No interstitial before this game time.
  float nextTimeInter = 0;

  // Nothing; reaching it through Instance() creates the facade.
  void Preload() {}
  // Puts the facade's object under `parent`.
  void Preload(engine::Transform& parent);

  // The in-house inventory on this object; null while none has been added.
  ZuboAdsManager* ZuboAdsControl() const;

  // Whether an interstitial may be shown now: not before nextTimeInter, and only when a
  // network has one.
  virtual bool HasInters() const;
  // Whether a rewarded video can be shown now (no spacing applies).
  virtual bool HasRewardVideo() const;
  // Whether a rewarded interstitial is ready (no spacing).
  bool HasRewardInter() const;

  virtual void ShowInterstitial(const std::function<void(bool)>& onShowAdFinished);
  virtual void ShowRewardVideo(const std::function<void()>& onSuccess, const std::function<void()>& onClosed);

  virtual void ShowBanner();
  virtual void HideBanner();
  void DestroyBanner();
  // The banner's height in pixels; 0 without a banner.
  float GetBannerHeight() const;

  // No interstitial for `time` more seconds of game time.
  void AddNextTimeInter(float time);

  // Becomes the instance when there is none, marks the object persistent, routes the ad
  // layer's log lines to this app's log and, when the app has an HTTP client, adds the
  // in-house inventory (ZuboAdsManager) to this object and sets it up.
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<AdsManager> instance_;
};

}  // namespace Orvik::Ads
