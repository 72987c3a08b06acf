#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/ad_types.hpp"

namespace platform::ads {

class TestAdNetwork;

// A banner of the test network at the top or bottom edge. Its events are raised on the
// network's worker thread; set them before LoadAd. Main thread for the operations; the
// network must outlive the view. Made with std::make_shared (its events reach it weakly).
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  struct Events {
    std::function<void()> loaded, impression, clicked;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void(const AdValue&)> paid;
  };

  BannerView(TestAdNetwork& network, std::string unitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void SetEvents(Events events);
  void LoadAd(const AdRequest& request);
  // Shown once loaded: drawn at its edge until hidden or destroyed.
  void Show();
  void Hide();
  // No event is raised after this; the strip goes from the screen.
  void Destroy();
  // The height the strip takes on screen, in pixels (0 before it has loaded).
  float GetHeightInPixels() const;

  const std::string& unitId() const { return unit_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

 private:
  friend class TestAdNetwork;
  Events EventsNow() const;
  void MarkLoaded();

  // The network while it lives (main thread): ads may outlive it, and then go quiet.
  std::weak_ptr<TestAdNetwork* const> network_;
  TestAdNetwork* Network() const;
  const std::string unit_;
  const AdSize size_;
  const AdPosition position_;
  mutable std::mutex mutex_;
  Events events_;
  bool loaded_ = false;
  bool showing_ = false;
  bool destroyed_ = false;
};

}  // namespace platform::ads
