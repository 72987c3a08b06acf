#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/ad_types.hpp"

namespace platform::ads {

class TestAdNetwork;

// One loaded interstitial, rewarded or app-open ad of the test network. Its events are
// raised on the network's worker thread; set them (SetEvents) before showing the ad. Main
// thread for the operations.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  struct Events {
    std::function<void()> opened, closed, impression, clicked;
    std::function<void(const AdError&)> failedToShow;
    std::function<void(const AdValue&)> paid;
  };

  FullScreenAd(TestAdNetwork& network, AdFormat format, std::string unitId, int id);
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unit_; }
  // "test-ad <id> for <unit id>".
  std::string ResponseInfo() const;

  void SetEvents(Events events);
  // Loaded, not shown yet and not destroyed: an ad is shown at most once.
  bool CanShowAd() const;
  // Opens the ad (or, when the network is told so, reports a failure to show). For a
  // rewarded ad `onReward(amount)` is raised on the worker before `closed` when the ad was
  // watched to its reward. The network must outlive the shown ad's events.
  void Show(std::function<void(int)> onReward = nullptr);
  // Not showable any more; no event is raised after this.
  void Destroy();

 private:
  friend class TestAdNetwork;
  // Worker side: the handler at the time of raising (null when destroyed).
  Events EventsNow() const;
  std::function<void(int)> RewardNow() const;

  // The network while it lives (main thread): ads may outlive it, and then go quiet.
  std::weak_ptr<TestAdNetwork* const> network_;
  TestAdNetwork* Network() const;
  const AdFormat format_;
  const std::string unit_;
  const int id_;
  mutable std::mutex mutex_;
  Events events_;
  std::function<void(int)> on_reward_;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace platform::ads
