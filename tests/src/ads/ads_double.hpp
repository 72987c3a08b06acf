#pragma once
#include <functional>
#include <vector>

#include "ads/ads_manager.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/testing/test_app.hpp"

// A stand-in for the ads facade with answers a test sets: a rewarded video is ready or not,
// a shown one earns its reward when the test says so; interstitial and banner calls are
// counted.
class AdsDouble : public Orvik::Ads::AdsManager {
 public:
  struct Shown {
    std::function<void()> onSuccess, onClosed;
  };
  bool rewardReady = false;
  std::vector<Shown> rewardVideos;
  int interstitialsAsked = 0, bannersShown = 0, bannersHidden = 0;

  // Takes the place of the facade of `t` (the one made already goes).
  static AdsDouble& Install(engine::TestApp& t) {
    if (auto* ads = AdsManager::Instance(); ads && !dynamic_cast<AdsDouble*>(ads))
      t.world().DestroyImmediate(&ads->object());
    return t.world().CreateObject("AdsManager").AddComponent<AdsDouble>();
  }

  bool HasInters() override { return false; }
  bool HasRewardVideo() override { return rewardReady; }
  void ShowInterstitial(const std::function<void(bool)>& onShowAdFinished) override {
    ++interstitialsAsked;
    if (onShowAdFinished) onShowAdFinished(false);
  }
  void ShowRewardVideo(const std::function<void()>& onSuccess, const std::function<void()>& onClosed) override {
    if (!rewardReady) {
      if (onClosed) onClosed();
      return;
    }
    rewardVideos.push_back({onSuccess, onClosed});
  }
  void ShowBanner() override { ++bannersShown; }
  void HideBanner() override { ++bannersHidden; }

  // The last video shown plays to its end: the reward, then the close.
  void EarnReward() {
    if (rewardVideos.empty()) return;
    Shown shown = rewardVideos.back();
    rewardVideos.pop_back();
    if (shown.onSuccess) shown.onSuccess();
    if (shown.onClosed) shown.onClosed();
  }
};
