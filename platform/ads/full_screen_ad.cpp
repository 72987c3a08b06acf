/*
 * Holds one ad's handlers and its one-way shown and destroyed flags, and leaves opening and
 * closing to the network. The main thread changes this state while the worker copies handlers out
 * just before raising them, so both go through the mutex. The ad has to be owned by a shared_ptr,
 * since Show hands shared ownership to the network.
 */
#include "platform/ads/full_screen_ad.hpp"

#include "platform/ads/test_ad_network.hpp"

namespace platform::ads {

FullScreenAd::FullScreenAd(TestAdNetwork& network, AdFormat format, std::string unitId, int id)
    : network_(network.self_), format_(format), unit_(std::move(unitId)), id_(id) {}

TestAdNetwork* FullScreenAd::Network() const {
  auto network = network_.lock();
  return network ? *network : nullptr;
}

std::string FullScreenAd::ResponseInfo() const { return "test-ad " + std::to_string(id_) + " for " + unit_; }

void FullScreenAd::SetEvents(Events events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}

bool FullScreenAd::CanShowAd() const {
  std::lock_guard lock(mutex_);
  return !shown_ && !destroyed_;
}

void FullScreenAd::Show(std::function<void(int)> onReward) {
  TestAdNetwork* network = Network();
  if (!network) return;
  network->Record(std::string(RecordName(format_)) + ".Show");
  bool showable = false;
  {
    // Check and mark happen under one lock. The ad counts as used from here on, even if the
    // network then refuses to open it.
    std::lock_guard lock(mutex_);
    showable = !shown_ && !destroyed_;
    shown_ = true;
    on_reward_ = std::move(onReward);
  }
  if (!showable) {
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    network->Post([weak] {
      if (auto a = weak.lock())
        if (auto failed = a->EventsNow().failedToShow) failed(AdError{"The ad has already been shown."});
    });
    return;
  }
  network->ShowFullScreen(shared_from_this());
}

void FullScreenAd::Destroy() {
  TestAdNetwork* network = Network();
  if (network) network->Record(std::string(RecordName(format_)) + ".Destroy");
  {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    events_ = {};
    on_reward_ = nullptr;
  }
  if (network) network->Dropped(*this);
}

// Returns a copy so that the handler runs without the mutex and may itself call SetEvents or
// Destroy on this ad.
FullScreenAd::Events FullScreenAd::EventsNow() const {
  std::lock_guard lock(mutex_);
  return destroyed_ ? Events{} : events_;
}

std::function<void(int)> FullScreenAd::RewardNow() const {
  std::lock_guard lock(mutex_);
  return destroyed_ ? nullptr : on_reward_;
}

}  // namespace platform::ads
