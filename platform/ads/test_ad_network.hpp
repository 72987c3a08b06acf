#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ads/ad_types.hpp"
#include "platform/ads/banner_view.hpp"
#include "platform/ads/full_screen_ad.hpp"
#include "platform/ads/test_ad_behaviour.hpp"
#include "platform/ads/test_ad_presenter.hpp"

namespace platform::ads {

// A local stand-in for the ad network's SDK: it fills requests with test ads of its own,
// never reaches a network, and answers as the real one does, later and on a worker thread
// of its own (initialisation, load results, every ad event). What it answers is set with
// SetBehaviour. It records every operation called on it, in order, so tests can watch the
// ad layer through the record. What it shows is drawn by a TestAdPresenter, when one is set.
//
// Operations come from the main thread; the record, the behaviour and WaitUntilIdle may be
// used from any thread. Callbacks run on the worker, never inside the call that caused them.
class TestAdNetwork {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;
  // How long a rewarded test ad counts down before it grants its reward, real seconds.
  static constexpr float RewardSeconds = 5;
  // The one adapter the network reports on initialisation.
  static constexpr const char* AdapterName = "platform.ads.TestAdapter";

  TestAdNetwork();
  // Drops what was not delivered yet and joins the worker.
  ~TestAdNetwork();
  TestAdNetwork(const TestAdNetwork&) = delete;
  TestAdNetwork& operator=(const TestAdNetwork&) = delete;

  // --- the test side ------------------------------------------------------------------
  void SetBehaviour(const TestAdBehaviour& behaviour);
  TestAdBehaviour behaviour() const;
  // Null: nothing is drawn (shown ads wait for CloseShownAd). Must outlive its use.
  void SetPresenter(TestAdPresenter* presenter);
  TestAdPresenter* presenter() const { return presenter_; }
  // A handle that empties when the network goes (main thread), for what may outlive it.
  std::weak_ptr<TestAdNetwork* const> handle() const { return self_; }
  // Pixels per banner point (1 unless set).
  void SetPixelsPerPoint(float scale);
  float pixelsPerPoint() const;

  // The full-screen ad on screen, if any.
  bool IsShowing() const;
  std::optional<AdFormat> showingFormat() const;
  // The player closes the shown ad: a rewarded one grants its reward first when
  // `rewardEarned`. Raises the reward (rewarded only) and closed events. Nothing when none shows.
  void CloseShownAd(bool rewardEarned);
  // The player taps the shown ad: raises its clicked event.
  void ClickShownAd();

  // Every operation so far, oldest first, as "<operation> <arguments>" (see each operation).
  std::vector<std::string> calls() const;
  // How many recorded operations start with `prefix`.
  int CountCalls(std::string_view prefix) const;
  void ClearCalls();
  // Blocks until every answer and event that will be delivered has been (those set never
  // to answer do not count) or `bound` passes; true when none is left.
  bool WaitUntilIdle(std::chrono::milliseconds bound = std::chrono::seconds(10)) const;

  // --- the SDK's operations -----------------------------------------------------------
  // "SetRequestConfiguration tagForChildDirectedTreatment=<true|false>"
  void SetRequestConfiguration(const RequestConfiguration& configuration);
  RequestConfiguration requestConfiguration() const;
  // "Initialize"; `onDone` receives the adapters' status map.
  void Initialize(std::function<void(const InitializationStatus&)> onDone);
  // "SetiOSAppPauseOnBackground <true|false>"
  void SetiOSAppPauseOnBackground(bool pause);
  // "LoadInterstitial <unit>", "LoadRewarded <unit>", "LoadAppOpen <unit>". The callback gets an
  // ad, an error (an empty unit id always gives one), or neither (fill=empty).
  void LoadInterstitial(const std::string& unitId, const AdRequest& request, LoadCallback callback);
  void LoadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback callback);
  void LoadAppOpen(const std::string& unitId, const AdRequest& request, LoadCallback callback);
  // Banner views are made with std::make_shared<BannerView>(network, ...); their operations
  // are recorded as "BannerView <unit> <size> <top|bottom>", "Banner.Load", "Banner.Show",
  // "Banner.Hide", "Banner.Destroy". Full-screen ads record "<Kind>.Show", "<Kind>.Destroy"
  // and the player's "<Kind>.Close" (rewarded: "Rewarded.Close rewarded|early"), with Kind
  // "Interstitial", "Rewarded" or "AppOpen".

 private:
  friend class FullScreenAd;
  friend class BannerView;
  enum class Outcome { Fill, Error, Empty, Never };

  void Record(std::string call);
  // Runs `task` on the worker `delay` from now, after everything due earlier.
  void Post(std::function<void()> task, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  // Decides the next load's answer (consuming one of the errors asked for).
  Outcome NextOutcome(const std::string& unitId, std::chrono::milliseconds& delay, std::string& error);
  void Load(AdFormat format, const std::string& unitId, LoadCallback callback);
  void ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad);
  void Dropped(const FullScreenAd& ad);
  void LoadBanner(const std::shared_ptr<BannerView>& view);
  void BannerShown(BannerView& view, bool shown);
  void BannerDestroyed(BannerView& view);
  void Run();

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  using Due = std::pair<std::chrono::steady_clock::time_point, std::uint64_t>;
  std::map<Due, std::function<void()>> pending_;
  std::uint64_t sequence_ = 0;
  int running_ = 0;
  bool stopping_ = false;
  std::vector<std::string> calls_;
  TestAdBehaviour behaviour_;
  RequestConfiguration configuration_;
  float pixels_per_point_ = 1;
  std::thread worker_;
  // What the network's ads hold to reach it; reset when the network goes.
  std::shared_ptr<TestAdNetwork* const> self_ = std::make_shared<TestAdNetwork* const>(this);

  // Main thread only.
  TestAdPresenter* presenter_ = nullptr;
  std::shared_ptr<FullScreenAd> showing_;
  BannerView* drawn_banner_ = nullptr;
  int next_ad_id_ = 1;
};

// "Interstitial", "Rewarded", "AppOpen", "Banner": the names in the record.
const char* RecordName(AdFormat format);

}  // namespace platform::ads
