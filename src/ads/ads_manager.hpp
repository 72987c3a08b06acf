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

class AdsAdmob;
class ZuboAdsManager;

// The single entry point through which the game asks for ads: a persistent component on an
// object of its own, made on first use, which owns both networks on that object: the AdMob
// client (AdsAdmob) and the in-house inventory (ZuboAdsManager). Each show goes to AdMob,
// except every third show while the in-house network has server ads that none has clicked
// yet and has shown fewer than the server's ad count; the other network is the fall-back.
// Interstitials are spaced in game time (inter_interval after an interstitial, rv_interval
// after a rewarded video); the show counters are kept in the preference store and written
// when a show starts.
//
// What a caller can rely on:
//  - ShowInterstitial(f): when no interstitial may be shown, f(false) runs inside the call;
//    when one is shown, f(true) runs on the main loop after it closes (f(false) if it failed
//    to show), never inside the call.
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

  // Invoked on the main loop each time the AdMob client has loaded a rewarded video.
  std::function<void()> OnRewardAvailable;
  // Interstitial spacing after an interstitial or a rewarded video, seconds of game time;
  // copied from the AdMob record at set-up (0 without one).
  float inter_interval = 0;
  float rv_interval = 0;
  // No interstitial before this game time.
  float nextTimeInter = 0;

  // Nothing; reaching it through Instance() creates the facade.
  void Preload() {}
  // Puts the facade's object under `parent`.
  void Preload(engine::Transform& parent);

  // The AdMob client on this object; null for a facade that is not the instance.
  AdsAdmob* AdmobControl() const;
  // The in-house inventory on this object; null when the app has no HTTP client.
  ZuboAdsManager* ZuboAdsControl() const;

  // Whether an interstitial may be shown now: not before nextTimeInter, and only when a
  // network has one. Asking may start an AdMob request (none held, none under way).
  virtual bool HasInters();
  // Whether a rewarded video can be shown now (no spacing applies); may start a request too.
  virtual bool HasRewardVideo();
  // The AdMob client's interstitial is held (no spacing).
  bool HasRewardInter();

  virtual void ShowInterstitial(const std::function<void(bool)>& onShowAdFinished);
  virtual void ShowRewardVideo(const std::function<void()>& onSuccess, const std::function<void()>& onClosed);

  virtual void ShowBanner();
  virtual void HideBanner();
  void DestroyBanner();
  // The banner's height in pixels; 0 without a banner.
  float GetBannerHeight() const;

  // No interstitial for `time` more seconds of game time.
  void AddNextTimeInter(float time);

  // Becomes the instance when there is none, marks the object persistent and routes the ad
  // layer's log lines to this app's log. The instance then adds the AdMob client to its
  // object and sets it up, and, when the app has an HTTP client, the in-house inventory.
  void Awake() override;
  void OnDestroy() override;

 private:
  // The in-house network goes first for this show (the counters' rule above).
  bool ZuboFirst() const;
  // A show has started: the counters and the interstitial spacing move on.
  void Started(bool inHouse, float interval);

  static inline engine::Ref<AdsManager> instance_;
};

}  // namespace Orvik::Ads
