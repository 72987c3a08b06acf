// The AdMob client's full-screen formats: interstitial, rewarded video and app-open ad.
#include <optional>

#include "ads/ads_admob.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/time/time.hpp"
#include "platform/ads/test_ad_network.hpp"

namespace Orvik::Ads {

using platform::ads::AdError;
using platform::ads::AdRequest;
using platform::ads::FullScreenAd;
using platform::ads::TestAdNetwork;

namespace {
// The amount is printed raw in micros, millionths of the currency unit: 12500 with currency USD
// stands for 0.0125 dollars.
std::string PaidLine(const char* what, const platform::ads::AdValue& value) {
  return std::string(what) + " (currency: " + value.currencyCode + ", value: " + std::to_string(value.valueMicros);
}
}  // namespace

// --- interstitial ------------------------------------------------------------------------

bool AdsAdmob::HasInter() {
  // Blocked() is also true without a config, so this exit keeps the load path, which reads
  // config->InterID(), from meeting a null pointer.
  if (Blocked()) return false;
  // A set pointer is not enough: inter stays set after its show, so CanShowAd() has to tell a
  // fresh ad from a used one. A used ad falls through to a new request.
  if (inter && inter->CanShowAd()) return true;
  RequestInterstitial();
  return false;
}

// Starts the actual load once the back-off and the connection wait are over. The request counts as
// under way until OnInterLoadResult clears isRequestingInter, which it does on each of its three
// exits.
void AdsAdmob::DoRequestInterstitial() {
  Log(Format::Interstitial, "Request starting...");
  TestAdNetwork* network = Network();
  if (!network) return;
  // The answer can come after the client is gone. The copied gate keeps the mutex alive for that
  // case, and `this` is used only inside the step, which Deliver queues only while the client
  // lives.
  network->LoadInterstitial(
      config->InterID(), AdRequest{},
      [this, gate = gate_](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        // The step owns a copy of the optional error, because it runs after the network's call has
        // returned. The pointer passed on leads into that copy and is good only during
        // OnInterLoadResult.
        Deliver(gate, [this, ad = std::move(ad), error] { OnInterLoadResult(ad, error ? &error->message : nullptr); });
      });
}

void AdsAdmob::OnInterLoadResult(std::shared_ptr<FullScreenAd> ad, const std::string* error) {
  if (error) {
    LogError(Format::Interstitial, "OnAdFailedToLoad: " + *error + ".");
    // The flag has to drop before the retry below, since a request is not scheduled while one is
    // under way.
    isRequestingInter = false;
    if (config->RequestOnLoadFailed()) {
      // The raised index picks the wait. A first failure makes it 1, so the next attempt waits 2
      // seconds; a third in a row makes it 3, a wait of 10 seconds. With RequestOnLoadFailed()
      // off, the index stays put and nothing is retried from here.
      ++retryInters;
      RequestInterstitial();
    }
    return;
  }
  if (!ad) {
    // Neither ad nor error: the request ends here; the next HasInter asks again.
    Log(Format::Interstitial, "Interstitial ad failed to load.");
    isRequestingInter = false;
    return;
  }
  Log(Format::Interstitial, "Interstitial ad loaded.");
  inter = std::move(ad);
  Log(Format::Interstitial, "OnAdLoaded.");
  // A success ends the run of failures, so the next failure starts again from the short waits.
  retryInters = 0;
  isRequestingInter = false;
  // Each handler is called on the network's thread, so it does nothing there but queue a step.
  // Touching flags, callbacks or the log directly in a handler would break the main-loop rule.
  FullScreenAd::Events events;
  events.opened = [this, gate = gate_] {
    Deliver(gate, [this] {
      Log(Format::Interstitial, "Interstitial ad opening.");
      Log(Format::Interstitial, "OnAdOpened...");
    });
  };
  events.closed = [this, gate = gate_] {
    Deliver(gate, [this] {
      Log(Format::Interstitial, "Interstitial ad closed.");
      OnInterClosed();
    });
  };
  events.impression = [this, gate = gate_] {
    Deliver(gate, [this] {
      Log(Format::Interstitial, "Interstitial ad recorded an impression.");
      Log(Format::Interstitial, "OnAdClosed.");
      RequestInterstitial();
    });
  };
  events.clicked = [this, gate = gate_] {
    Deliver(gate, [this] { Log(Format::Interstitial, "Interstitial ad recorded a click."); });
  };
  events.failedToShow = [this, gate = gate_](const AdError& e) {
    // Only the message text is copied into the step: `e` is a reference that may no longer be
    // valid when the step runs.
    Deliver(gate, [this, m = e.message] { OnInterFailedToShow(m); });
  };
  events.paid = [this, gate = gate_](const platform::ads::AdValue& v) {
    Deliver(gate, [this, v] { Log(Format::Interstitial, PaidLine("Interstitial ad received a paid event.", v)); });
  };
  // Attached in the same main-loop step that stores the ad, so no ShowInterstitial can start this
  // ad before its handlers are in place.
  inter->SetEvents(std::move(events));
}

void AdsAdmob::OnInterClosed() {
  // Sets normal speed outright instead of restoring an earlier scale. It comes before the
  // callback, so a scale the callback chooses is not overwritten.
  context().time().SetTimeScale(1);
  Log(Format::Interstitial, "OnAdClosed.");
  // The member is emptied before the callback runs. A second close then finds nothing to call, and
  // a callback that shows another ad can store its own without losing it.
  if (auto callback = std::exchange(onInterSuccess, nullptr)) SafeCallback([callback] { callback(true); });
  RequestInterstitial();
}

void AdsAdmob::OnInterFailedToShow(const std::string& message) {
  Log(Format::Interstitial, "Interstitial ad failed to show with error: " + message);
  // The caller learns the ad never showed, and the next one starts loading.
  if (auto callback = std::exchange(onInterSuccess, nullptr)) SafeCallback([callback] { callback(false); });
  RequestInterstitial();
}

// For a shown ad the callback is parked in onInterSuccess, and either OnInterClosed or
// OnInterFailedToShow takes it out. The paths that show nothing call it directly and leave the
// member alone.
void AdsAdmob::ShowInterstitial(std::function<void(bool)> callback) {
  if (Blocked()) {
    if (callback) callback(false);
    return;
  }
  if (HasInter()) {
    onInterSuccess = std::move(callback);
    Log(Format::Interstitial, "Show start..");
    inter->Show();
    return;
  }
  Log(Format::Interstitial, "Show failed: ad not ready. Invoke callback.");
  // Nothing was shown: false, not the value of a normal close.
  if (callback) callback(false);
  RequestInterstitial();
}

// Only lets go of the ad and asks for no replacement; the next HasInter does that. Without a held
// ad it does nothing.
void AdsAdmob::DestroyInter() {
  if (!inter) return;
  inter->Destroy();
  inter.reset();
}

// --- rewarded video ----------------------------------------------------------------------

bool AdsAdmob::HasRewardVideo() {
  if (Blocked()) return false;
  // Same test as for interstitials: the pointer outlives the show, so CanShowAd() decides.
  if (rewardVideo && rewardVideo->CanShowAd()) return true;
  RequestRewardVideo();
  return false;
}

void AdsAdmob::DoRequestReward() {
  Log(Format::RewardedVideo, "Request starting...");
  TestAdNetwork* network = Network();
  if (!network) return;
  network->LoadRewarded(
      config->RewardVideoID(), AdRequest{},
      [this, gate = gate_](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        Deliver(gate, [this, ad = std::move(ad), error] { OnRewardLoadResult(ad, error ? &error->message : nullptr); });
      });
}

void AdsAdmob::OnRewardLoadResult(std::shared_ptr<FullScreenAd> ad, const std::string* error) {
  if (error) {
    Log(Format::RewardedVideo, "Rewarded ad failed to load with error: " + *error);
    PlainError("RewardedVideoOnAdFailedToLoad: " + *error);
    isRequestingRewardVideo = false;
    if (config->RequestOnLoadFailed()) {
      // Rewarded videos count their failures separately, so failing interstitials do not lengthen
      // the waits here.
      ++retryRewardItem;
      RequestRewardVideo();
    }
    return;
  }
  // An answer with neither ad nor error is not retried, even with RequestOnLoadFailed() on; the
  // next HasRewardVideo asks again.
  if (!ad) {
    Log(Format::RewardedVideo, "Rewarded ad failed to load.");
    isRequestingRewardVideo = false;
    return;
  }
  Log(Format::RewardedVideo, "Rewarded ad loaded.");
  Log(Format::RewardedVideo, "OnAdLoaded.");
  retryRewardItem = 0;
  isRequestingRewardVideo = false;
  if (!OnRewardAdLoaded.empty()) SafeCallback([this] { OnRewardAdLoaded.Raise(); });
  rewardVideo = std::move(ad);
  FullScreenAd::Events events;
  events.opened = [this, gate = gate_] {
    Deliver(gate, [this] {
      Log(Format::RewardedVideo, "Rewarded ad opening.");
      Log(Format::RewardedVideo, "OnAdOpening...");
      Plain("Here OnRewardOpening");
    });
  };
  events.closed = [this, gate = gate_] {
    Deliver(gate, [this] {
      Log(Format::RewardedVideo, "Rewarded ad closed.");
      OnRewardClosed();
    });
  };
  events.impression = [this, gate = gate_] {
    Deliver(gate, [this] { Log(Format::RewardedVideo, "Rewarded ad recorded an impression."); });
  };
  events.clicked = [this, gate = gate_] {
    Deliver(gate, [this] { Log(Format::RewardedVideo, "Rewarded ad recorded a click."); });
  };
  events.failedToShow = [this, gate = gate_](const AdError& e) {
    Deliver(gate, [this, m = e.message] { OnRewardFailedToShow(m); });
  };
  events.paid = [this, gate = gate_](const platform::ads::AdValue& v) {
    Deliver(gate, [this, v] { Log(Format::RewardedVideo, PaidLine("Rewarded ad received a paid event.", v)); });
  };
  rewardVideo->SetEvents(std::move(events));
}

// Ends a show. If the reward came first, OnRewardEarnedReward has already emptied onRewardSuccess;
// if the player closed early, the unearned callback is dropped here and the caller gets onClosed
// alone.
void AdsAdmob::OnRewardClosed() {
  Log(Format::RewardedVideo, "OnAdClosed.");
  onRewardSuccess = nullptr;  // a reward after the close is not the caller's any more
  if (auto callback = std::exchange(onRewardClose, nullptr)) SafeCallback(std::move(callback));
  RequestRewardVideo();
  Plain("Here OnRewardClosed");
}

void AdsAdmob::OnRewardFailedToShow(const std::string& message) {
  LogError(Format::RewardedVideo, "OnAdFailedToShow: " + message + ".");
  // No reward can follow a failed show, so the caller hears only onClosed, just as after an early
  // close.
  onRewardSuccess = nullptr;
  if (auto callback = std::exchange(onRewardClose, nullptr)) SafeCallback(std::move(callback));
  RequestRewardVideo();
  Plain("Here OnRewardFailedToShow");
  Log(Format::RewardedVideo, "Rewarded ad failed to show with error: " + message);
}

void AdsAdmob::OnRewardEarnedReward() {
  Log(Format::RewardedVideo, "OnEarnedReward successfully.");
  // Taking the callback out of the member pays the reward once: a second grant finds it empty.
  // onRewardClose stays for the close that follows.
  if (auto callback = std::exchange(onRewardSuccess, nullptr)) SafeCallback(std::move(callback));
  Plain("Here OnRewardEarnedReward");
}

void AdsAdmob::ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed) {
  if (Blocked()) {
    // Blocked() joins two cases that need opposite answers: without a config the caller gets
    // onClosed, while with ads switched off in the config the reward is given without a video.
    if (!config) {
      // No settings: nothing can be shown.
      if (onClosed) onClosed();
      return;
    }
    if (onSuccess) onSuccess();
    Plain("Here 1");
    return;
  }
  if (HasRewardVideo()) {
    onRewardSuccess = std::move(onSuccess);
    onRewardClose = std::move(onClosed);
    Log(Format::RewardedVideo, "Show start...");
    // The reward arrives through this handler and not through the events set at load time. The
    // amount is only logged; onSuccess takes no argument.
    rewardVideo->Show([this, gate = gate_](int amount) {
      Deliver(gate, [this, amount] {
        Log(Format::RewardedVideo, "Rewarded ad granted a reward: " + std::to_string(amount));
        OnRewardEarnedReward();
      });
    });
    return;
  }
  Log(Format::RewardedVideo, "Show failed: ad not ready. Invoke onClosed callback.");
  if (onClosed) onClosed();
  RequestRewardVideo();
}

// --- app-open ----------------------------------------------------------------------------

void AdsAdmob::LoadAppOpenAd() {
  if (Blocked()) return;
  // The old ad goes before the new load starts, so IsAOAAvailable() is false until the new one
  // arrives.
  if (appOpenAd) {
    appOpenAd->Destroy();
    appOpenAd.reset();
  }
  Plain("Loading the app open ad.");
  TestAdNetwork* network = Network();
  if (!network) return;
  network->LoadAppOpen(config->AOAID(), AdRequest{},
                       [this, gate = gate_](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                         Deliver(gate, [this, ad = std::move(ad), error] {
                           OnAppOpenLoadResult(ad, error ? &error->message : nullptr);
                         });
                       });
}

void AdsAdmob::OnAppOpenLoadResult(std::shared_ptr<FullScreenAd> ad, const std::string* error) {
  // Both kinds of failure end here, and no retry is scheduled: another LoadAppOpenAd call is
  // needed.
  if (!ad || error) {
    PlainError("app open ad failed to load an ad with error : " + (error ? *error : std::string()));
    return;
  }
  Plain("App open ad loaded with response : " + ad->ResponseInfo());
  appOpenAd = std::move(ad);
  FullScreenAd::Events events;
  events.paid = [this, gate = gate_](const platform::ads::AdValue& v) {
    Deliver(gate,
            [this, v] { Plain("App open ad paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + "."); });
  };
  events.impression = [this, gate = gate_] { Deliver(gate, [this] { Plain("App open ad recorded an impression."); }); };
  events.clicked = [this, gate = gate_] { Deliver(gate, [this] { Plain("App open ad was clicked."); }); };
  events.opened = [this, gate = gate_] { Deliver(gate, [this] { Plain("App open ad full screen content opened."); }); };
  events.closed = [this, gate = gate_] {
    Deliver(gate, [this] {
      Plain("App open ad full screen content closed.");
      // One show gives one outcome, so the callback for the other outcome is dropped before this
      // one runs.
      onAOAFailed = nullptr;
      if (auto callback = std::exchange(onAOASuccess, nullptr)) SafeCallback(std::move(callback));
      // The closed ad is still held at this point; LoadAppOpenAd destroys it and then fetches the
      // next.
      LoadAppOpenAd();
    });
  };
  events.failedToShow = [this, gate = gate_](const AdError& e) {
    Deliver(gate, [this, m = e.message] {
      PlainError("App open ad failed to open full screen content with error : " + m);
      onAOASuccess = nullptr;
      if (auto callback = std::exchange(onAOAFailed, nullptr)) SafeCallback(std::move(callback));
    });
  };
  appOpenAd->SetEvents(std::move(events));
}

// Only looks, unlike HasInter and HasRewardVideo: asking does not start a load.
bool AdsAdmob::IsAOAAvailable() const { return !Blocked() && appOpenAd && appOpenAd->CanShowAd(); }

void AdsAdmob::ShowAppOpenAd(std::function<void()> onSuccess, std::function<void()> onClosed) {
  onAOASuccess = std::move(onSuccess);
  onAOAFailed = std::move(onClosed);
  if (!IsAOAAvailable()) {
    PlainError("App open ad is not ready yet.");
    onAOASuccess = nullptr;
    // Taken out of the member before the call, so a callback that calls ShowAppOpenAd again keeps
    // the callbacks it stores.
    if (auto callback = std::exchange(onAOAFailed, nullptr)) callback();
    return;
  }
  Plain("Showing app open ad.");
  appOpenAd->Show();
}

}  // namespace Orvik::Ads
