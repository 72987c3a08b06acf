/*
 * Simulates an ad network inside the process: operations from the main thread are recorded, a
 * load's answer is chosen at once, and results and events are queued for a single worker thread.
 * ShowFullScreen, CloseShownAd and BannerShown track what is on screen, tell the presenter and
 * queue the events. Post and Run form the queue, ordered by due time. `mutex_` guards the queue,
 * the record and the settings, while the presenter and the on-screen pointers belong to the main
 * thread and have no lock.
 */
#include "platform/ads/test_ad_network.hpp"

#include <algorithm>

namespace platform::ads {

using namespace std::chrono_literals;

// Unlike FormatName this gives "AppOpen" without a space, so the name stays one word inside a
// recorded operation.
const char* RecordName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "Banner";
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded";
    case AdFormat::AppOpen:
      return "AppOpen";
  }
  return "Ad";
}

TestAdNetwork::TestAdNetwork() {
  worker_ = std::thread([this] { Run(); });
}

TestAdNetwork::~TestAdNetwork() {
  // Emptying the handle first makes Network() return null in ads that outlive this object. The
  // worker then finishes the task it is in, and the join keeps the members alive until it has.
  self_.reset();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void TestAdNetwork::SetBehaviour(const TestAdBehaviour& behaviour) {
  std::lock_guard lock(mutex_);
  behaviour_ = behaviour;
  behaviour_.loadDelay = std::max(behaviour_.loadDelay, 0ms);
  behaviour_.failNextLoads = std::max(behaviour_.failNextLoads, 0);
}

TestAdBehaviour TestAdNetwork::behaviour() const {
  std::lock_guard lock(mutex_);
  return behaviour_;
}

void TestAdNetwork::SetPresenter(TestAdPresenter* presenter) { presenter_ = presenter; }

void TestAdNetwork::SetPixelsPerPoint(float scale) {
  std::lock_guard lock(mutex_);
  pixels_per_point_ = scale > 0 ? scale : 1;
}

float TestAdNetwork::pixelsPerPoint() const {
  std::lock_guard lock(mutex_);
  return pixels_per_point_;
}

bool TestAdNetwork::IsShowing() const { return showing_ != nullptr; }

std::optional<AdFormat> TestAdNetwork::showingFormat() const {
  if (!showing_) return std::nullopt;
  return showing_->format();
}

void TestAdNetwork::CloseShownAd(bool rewardEarned) {
  if (!showing_) return;
  // The ad leaves `showing_` before the presenter is called, so IsShowing is already false by
  // then. The events below hold the ad weakly: if nobody else owns it after this call, they are
  // dropped.
  std::shared_ptr<FullScreenAd> ad = std::move(showing_);
  showing_.reset();
  const bool rewarded = ad->format() == AdFormat::Rewarded;
  Record(std::string(RecordName(ad->format())) + ".Close" + (rewarded ? (rewardEarned ? " rewarded" : " early") : ""));
  if (presenter_) presenter_->CloseFullScreen();
  std::weak_ptr<FullScreenAd> weak = ad;
  // Posted before the closed task so that the reward comes first; if both fall due at the same
  // instant, the lower sequence number wins.
  if (rewarded && rewardEarned) {
    Post([weak] {
      if (auto a = weak.lock())
        if (auto reward = a->RewardNow()) reward(1);
    });
  }
  Post([weak] {
    if (auto a = weak.lock())
      if (auto closed = a->EventsNow().closed) closed();
  });
}

void TestAdNetwork::ClickShownAd() {
  if (!showing_) return;
  Record(std::string(RecordName(showing_->format())) + ".Click");
  std::weak_ptr<FullScreenAd> weak = showing_;
  Post([weak] {
    if (auto a = weak.lock())
      if (auto clicked = a->EventsNow().clicked) clicked();
  });
}

std::vector<std::string> TestAdNetwork::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

int TestAdNetwork::CountCalls(std::string_view prefix) const {
  std::lock_guard lock(mutex_);
  // Matches at the start only: "Banner." counts "Banner.Load" but not "BannerView ...", and "Load"
  // does not count "Banner.Load".
  return static_cast<int>(
      std::count_if(calls_.begin(), calls_.end(), [prefix](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

void TestAdNetwork::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

bool TestAdNetwork::WaitUntilIdle(std::chrono::milliseconds bound) const {
  std::unique_lock lock(mutex_);
  // Run removes a task from `pending_` before running it, so an empty queue alone does not mean
  // idle. Called from a callback, this waits out the bound and returns false, since that callback
  // itself counts as running.
  return changed_.wait_for(lock, bound, [this] { return pending_.empty() && running_ == 0; });
}

void TestAdNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
  std::lock_guard lock(mutex_);
  configuration_ = configuration;
  // Appended directly because Record would lock `mutex_` a second time.
  calls_.push_back(std::string("SetRequestConfiguration tagForChildDirectedTreatment=") +
                   (configuration.tagForChildDirectedTreatment ? "true" : "false"));
}

RequestConfiguration TestAdNetwork::requestConfiguration() const {
  std::lock_guard lock(mutex_);
  return configuration_;
}

void TestAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onDone) {
  Record("Initialize");
  if (!onDone) return;
  Post([onDone = std::move(onDone)] { onDone(InitializationStatus{{AdapterName, AdapterState::Ready}}); });
}

void TestAdNetwork::SetiOSAppPauseOnBackground(bool pause) {
  Record(std::string("SetiOSAppPauseOnBackground ") + (pause ? "true" : "false"));
}

void TestAdNetwork::LoadInterstitial(const std::string& unitId, const AdRequest&, LoadCallback callback) {
  Load(AdFormat::Interstitial, unitId, std::move(callback));
}
void TestAdNetwork::LoadRewarded(const std::string& unitId, const AdRequest&, LoadCallback callback) {
  Load(AdFormat::Rewarded, unitId, std::move(callback));
}
void TestAdNetwork::LoadAppOpen(const std::string& unitId, const AdRequest&, LoadCallback callback) {
  Load(AdFormat::AppOpen, unitId, std::move(callback));
}

void TestAdNetwork::Record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

void TestAdNetwork::Post(std::function<void()> task, std::chrono::milliseconds delay) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    // The sequence number keeps keys unique and runs tasks due at the same instant in posting
    // order.
    pending_.emplace(Due{std::chrono::steady_clock::now() + delay, sequence_++}, std::move(task));
  }
  changed_.notify_all();
}

// The order of the checks matters: neverAnswer and an empty unit id return before the failure
// count is touched. With fail=2 and fill=yes, two loads with a non-empty id get errors and the
// third gets an ad.
TestAdNetwork::Outcome TestAdNetwork::NextOutcome(const std::string& unitId, std::chrono::milliseconds& delay,
                                                  std::string& error) {
  std::lock_guard lock(mutex_);
  delay = behaviour_.loadDelay;
  if (behaviour_.neverAnswer) return Outcome::Never;
  if (unitId.empty()) {
    error = "Invalid ad unit id: empty.";
    return Outcome::Error;
  }
  if (behaviour_.failNextLoads > 0) {
    --behaviour_.failNextLoads;
    error = "Internal error (test network told to fail this load).";
    return Outcome::Error;
  }
  if (behaviour_.fill == TestAdBehaviour::Fill::No) {
    error = "No fill.";
    return Outcome::Error;
  }
  return behaviour_.fill == TestAdBehaviour::Fill::Empty ? Outcome::Empty : Outcome::Fill;
}

void TestAdNetwork::Load(AdFormat format, const std::string& unitId, LoadCallback callback) {
  Record(std::string("Load") + RecordName(format) + " " + unitId);
  std::chrono::milliseconds delay{0};
  std::string error;
  const Outcome outcome = NextOutcome(unitId, delay, error);
  if (outcome == Outcome::Never || !callback) return;
  std::shared_ptr<FullScreenAd> ad;
  // Made at request time on the main thread, so ids follow the order of requests and `next_ad_id_`
  // needs no lock. Outcome::Empty leaves `ad` null, and the callback then gets no error either.
  if (outcome == Outcome::Fill) ad = std::make_shared<FullScreenAd>(*this, format, unitId, next_ad_id_++);
  Post(
      [callback = std::move(callback), ad = std::move(ad), outcome, error]() mutable {
        if (outcome == Outcome::Error)
          callback(nullptr, AdError{error});
        else
          callback(std::move(ad), std::nullopt);
      },
      delay);
}

void TestAdNetwork::ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad) {
  std::weak_ptr<FullScreenAd> weak = ad;
  const auto failed = [this, weak](std::string message) {
    Post([weak, message] {
      if (auto a = weak.lock())
        if (auto failedToShow = a->EventsNow().failedToShow) failedToShow(AdError{message});
    });
  };
  if (showing_) {
    failed("Another full-screen ad is already showing.");
    return;
  }
  if (behaviour().failToShow) {
    failed("Internal error (test network told to fail this show).");
    return;
  }
  // This strong reference keeps the ad alive while it is on screen, even if the caller lets go of
  // its own.
  showing_ = ad;
  Post([weak] {
    if (auto a = weak.lock()) {
      const auto events = a->EventsNow();
      if (events.opened) events.opened();
      if (events.impression) events.impression();
      if (events.paid) events.paid(AdValue{1000, "USD"});
    }
  });
  if (presenter_) presenter_->OpenFullScreen(ad->format(), RewardSeconds);
}

void TestAdNetwork::Dropped(const FullScreenAd& ad) {
  // Compared by address, so destroying an ad that is not on screen leaves the shown one open. No
  // closed event is posted, as Destroy has already cleared the handlers.
  if (showing_.get() != &ad) return;
  showing_.reset();
  if (presenter_) presenter_->CloseFullScreen();
}

void TestAdNetwork::LoadBanner(const std::shared_ptr<BannerView>& view) {
  std::chrono::milliseconds delay{0};
  std::string error;
  const Outcome outcome = NextOutcome(view->unitId(), delay, error);
  if (outcome == Outcome::Never) return;
  std::weak_ptr<BannerView> weak = view;
  Post(
      [weak, outcome, error] {
        auto v = weak.lock();
        if (!v) return;
        if (outcome == Outcome::Fill) {
          // Marked before the event, so that a Show made in reaction to `loaded` takes effect.
          v->MarkLoaded();
          if (auto loaded = v->EventsNow().loaded) loaded();
        } else if (auto failedToLoad = v->EventsNow().failedToLoad) {
          // A banner has no event for "neither ad nor error", so Outcome::Empty is reported as "No
          // fill." too.
          failedToLoad(AdError{outcome == Outcome::Error ? error : "No fill."});
        }
      },
      delay);
}

void TestAdNetwork::BannerShown(BannerView& view, bool shown) {
  if (shown) {
    drawn_banner_ = &view;
    if (presenter_) presenter_->ShowBanner(view.size(), view.position(), view.GetHeightInPixels());
    std::weak_ptr<BannerView> weak = view.weak_from_this();
    Post([weak] {
      if (auto v = weak.lock())
        if (auto impression = v->EventsNow().impression) impression();
    });
  } else if (drawn_banner_ == &view) {
    // Reached only for the banner drawn last: after one banner is shown and then another, hiding
    // the first leaves the second on screen.
    drawn_banner_ = nullptr;
    if (presenter_) presenter_->HideBanner();
  }
}

void TestAdNetwork::BannerDestroyed(BannerView& view) { BannerShown(view, false); }

void TestAdNetwork::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (pending_.empty()) {
      changed_.wait(lock);
      continue;
    }
    auto next = pending_.begin();
    if (std::chrono::steady_clock::now() < next->first.first) {
      // The wait ends at the due time or on a notify, and the loop then looks again from the top,
      // since an earlier task or a stop may have arrived.
      changed_.wait_until(lock, next->first.first);
      continue;
    }
    std::function<void()> task = std::move(next->second);
    pending_.erase(next);
    ++running_;
    // Unlocked so that the task can call operations that take `mutex_`.
    lock.unlock();
    task();
    task = nullptr;  // what it held goes before the network counts as idle
    lock.lock();
    --running_;
    changed_.notify_all();
  }
}

}  // namespace platform::ads
