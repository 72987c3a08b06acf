/*
 * Keeps one test banner's state and passes its operations to the network, which chooses the
 * answers and has the strip drawn. The main thread calls the operations while the worker marks the
 * view loaded and copies its handlers, so the changing state sits behind a mutex. Show has no
 * effect until a load has succeeded, and Destroy is final.
 */
#include "platform/ads/banner_view.hpp"

#include "platform/ads/test_ad_network.hpp"

namespace platform::ads {

namespace {
const char* EdgeName(AdPosition position) { return position == AdPosition::Bottom ? "bottom" : "top"; }
}  // namespace

BannerView::BannerView(TestAdNetwork& network, std::string unitId, AdSize size, AdPosition position)
    : network_(network.self_), unit_(std::move(unitId)), size_(size), position_(position) {
  network.Record("BannerView " + unit_ + " " + size_.Text() + " " + EdgeName(position_));
}

TestAdNetwork* BannerView::Network() const {
  auto network = network_.lock();
  return network ? *network : nullptr;
}

// Owners destroy a shown view first (Destroy), so this runs on the main thread only when it matters.
BannerView::~BannerView() {
  if (auto* network = Network(); network && showing_) network->BannerDestroyed(*this);
}

void BannerView::SetEvents(Events events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}

void BannerView::LoadAd(const AdRequest&) {
  TestAdNetwork* network = Network();
  if (!network) return;
  network->Record("Banner.Load");
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
  }
  // Without a shared_ptr owner there is nothing to refer to weakly, so the load is recorded but
  // not requested.
  if (auto self = weak_from_this().lock()) network->LoadBanner(self);
}

void BannerView::Show() {
  TestAdNetwork* network = Network();
  if (!network) return;
  network->Record("Banner.Show");
  {
    std::lock_guard lock(mutex_);
    if (destroyed_ || !loaded_ || showing_) return;
    showing_ = true;
  }
  // The lock is released by now because BannerShown calls GetHeightInPixels, which takes the same
  // non-recursive mutex.
  network->BannerShown(*this, true);
}

void BannerView::Hide() {
  TestAdNetwork* network = Network();
  if (!network) return;
  network->Record("Banner.Hide");
  {
    std::lock_guard lock(mutex_);
    if (!showing_) return;
    showing_ = false;
  }
  network->BannerShown(*this, false);
}

void BannerView::Destroy() {
  TestAdNetwork* network = Network();
  if (network) network->Record("Banner.Destroy");
  {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    showing_ = false;
    events_ = {};
  }
  if (network) network->BannerDestroyed(*this);
}

// Takes the network's lock while holding the view's, so network code must not call a view with its
// own mutex held. A height of 50 points at scale 2 gives 100 pixels.
float BannerView::GetHeightInPixels() const {
  std::lock_guard lock(mutex_);
  if (!loaded_ || destroyed_) return 0;
  TestAdNetwork* network = Network();
  return network ? static_cast<float>(size_.height) * network->pixelsPerPoint() : 0;
}

BannerView::Events BannerView::EventsNow() const {
  std::lock_guard lock(mutex_);
  return destroyed_ ? Events{} : events_;
}

void BannerView::MarkLoaded() {
  std::lock_guard lock(mutex_);
  if (!destroyed_) loaded_ = true;
}

}  // namespace platform::ads
