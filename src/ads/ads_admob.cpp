/*
 * Runs the ad client: it loads the settings, starts the network, schedules ad requests and takes
 * the banner from request to screen. A request passes through Schedule, which waits out a delay
 * and then, if need be, for a connection, before the load starts. Network events come back through
 * Deliver, which hands them on only while the shared gate still names a client. A flag per format
 * stops a second request from being scheduled over a running one, and a retry counter picks the
 * delay.
 */
#include "ads/ads_admob.hpp"

#include "ads/ads_manager.hpp"
#include "ads/const_value.hpp"
#include "ads/test_ad_screens.hpp"
#include "common/app_link.hpp"
#include "common/master.hpp"
#include "engine/host/host.hpp"
#include "engine/log/log.hpp"
#include "engine/time/time.hpp"
#include "platform/ads/test_ad_network.hpp"

namespace Orvik::Ads {

using platform::ads::AdError;
using platform::ads::AdRequest;
using platform::ads::BannerView;
using platform::ads::TestAdNetwork;

namespace {
const char* TypeName(int format) {
  switch (format) {
    case 0:
      return "Banner";
    case 1:
      return "Interstitial";
    default:
      return "RewardedVideo";
  }
}

const char* Flag(bool value) { return value ? "True" : "False"; }

engine::Routine WaitThenLoad(std::shared_ptr<const std::function<bool()>> condition, std::function<void()> load) {
  auto connected = engine::Until([condition] { return (*condition)(); });  // named: see engine/routine
  co_await connected;
  load();
}
}  // namespace

void AdsAdmob::Awake() {
  std::lock_guard lock(gate_->mutex);
  gate_->client = this;
}

void AdsAdmob::OnDestroy() {
  {
    // Taking the lock waits for a Deliver in progress; afterwards a late network callback finds no
    // client and its step is dropped.
    std::lock_guard lock(gate_->mutex);
    gate_->client = nullptr;
  }
  // The held ads stay quiet from here on; the banner leaves the screen with its owner.
  for (auto* ad : {&inter, &rewardVideo, &appOpenAd})
    if (*ad) (*ad)->SetEvents({});
  if (bannerView) {
    bannerView->Destroy();
    bannerView.reset();
  }
}

TestAdNetwork* AdsAdmob::Network() const { return Common::AppLink::ads(); }

// Works through gate->client and not through the owner captured in the step, which may be gone by
// then. The lock is held across SafeCallback so that OnDestroy cannot clear the client in the
// middle of it.
void AdsAdmob::Deliver(const std::shared_ptr<Gate>& gate, std::function<void()> step) {
  std::lock_guard lock(gate->mutex);
  if (gate->client) gate->client->SafeCallback(std::move(step));
}

// --- log steps ---------------------------------------------------------------------------

void AdsAdmob::Log(Format format, const std::string& text) const {
  if (config && config->EnableLog())
    context().log().Info(std::string("[Ads.Admob.") + TypeName(static_cast<int>(format)) + "] " + text);
}

void AdsAdmob::LogError(Format format, const std::string& text) const {
  context().log().Error(std::string("[Ads.Admob.") + TypeName(static_cast<int>(format)) + "] " + text);
}

void AdsAdmob::Plain(const std::string& text) const { context().log().Info(text); }
void AdsAdmob::PlainError(const std::string& text) const { context().log().Error(text); }

// --- start-up ----------------------------------------------------------------------------

void AdsAdmob::Setup() {
  config = AdmobConfig::Load();
  if (!config) {
    PlainError(std::string("Create <color=yellow>") + AdmobConfig::AssetName() + "</color> SO");
    return;
  }
  if (config->IsBlockAds()) return;
  // The test identifiers are never empty, so a missing one is possible only with the record's own.
  // The check reports it and start-up goes on.
  if (!config->UseTestID()) {
    if (config->useBannerAd && config->BannerID().empty())
      AdsManager::LogError(ConstValue::Banner, "slot id was not config!");
    if (config->useInterstitialAd && config->InterID().empty())
      AdsManager::LogError(ConstValue::Interstitial, "slot id was not config!");
    if (config->useRewardVideoAd && config->RewardVideoID().empty())
      AdsManager::LogError(ConstValue::RewardVideo, "slot id was not config!");
    if (config->useAOA && config->AOAID().empty())
      AdsManager::LogError(ConstValue::RewardInter, "slot id was not config!");
  }
  AdsManager::Log("",
                  "Start Initializing: appID = " + config->AppId() + ", useBanner=" + Flag(config->useBannerAd) +
                      ", useInterstitial=" + Flag(config->useInterstitialAd) +
                      ", useRewardVideo=" + Flag(config->useRewardVideoAd),
                  config->EnableLog());
  TestAdNetwork* network = Network();
  if (!network) return;
  // The screens and the request configuration come before Initialize, whose callback leads to the
  // first requests.
  TestAdScreens::AttachTo(*network, object().world());
  // A children's game wherever it runs: every request is child-directed.
  network->SetRequestConfiguration(platform::ads::RequestConfiguration{true});
  network->Initialize([this, gate = gate_](const platform::ads::InitializationStatus& status) {
    // The status is copied into the step, since the reference belongs to the network's call and
    // the step may run later.
    Deliver(gate, [this, status] {
      for (const auto& [adapter, state] : status)
        Plain("Adapter " + adapter + " is " + platform::ads::AdapterStateName(state));
      OnInitialized();
    });
  });
  network->SetiOSAppPauseOnBackground(true);
}

void AdsAdmob::OnInitialized() {
  // Without autoShowBanner no banner is requested here; the first ShowBanner call does it. The
  // next two requests test their own use flags.
  if (config->AutoShowBanner()) RequestBanner();
  RequestRewardVideo();
  RequestInterstitial();
  if (config->UseAOA()) LoadAppOpenAd();
}

// --- scheduling --------------------------------------------------------------------------

void AdsAdmob::Schedule(Format format, bool& requesting, int& retry, std::function<void()> load) {
  // Clamps the caller's counter itself, not a copy, so repeated failures stay on the last delay.
  // With three entries in retryTimes, a retry of 3 becomes 2 and uses the third again. The table
  // must not be empty.
  if (retry >= static_cast<int>(retryTimes.size())) retry = static_cast<int>(retryTimes.size()) - 1;
  const int delay = retryTimes[static_cast<size_t>(retry)];
  // Set before the delay starts, so the delay, the wait for a connection and the load all count as
  // one request.
  requesting = true;
  Log(format, std::string(format == Format::RewardedVideo ? "Request after " : "Will Request after ") +
                  std::to_string(delay) + "s, retry=" + std::to_string(retry));
  DelayCallback(static_cast<float>(delay), [this, format, load = std::move(load)] {
    if (context().host().reachability() != engine::Reachability::NotReachable) {
      load();
      return;
    }
    WhenConnected(format, load);
  });
}

void AdsAdmob::WhenConnected(Format format, std::function<void()> load) {
  LogError(format, "Request: Waiting for internet...");
  if (!ieWaitInternet) {
    ieWaitInternet = std::make_shared<const std::function<bool()>>(
        [this] { return context().host().reachability() != engine::Reachability::NotReachable; });
  }
  StartRoutine(WaitThenLoad(ieWaitInternet, std::move(load)));
}

void AdsAdmob::RequestBanner() {
  if (Blocked() || !config->UseBannerAd() || isRequestingBanner) return;
  Schedule(Format::Banner, isRequestingBanner, retryBanner, [this] { DoRequestBanner(); });
}

void AdsAdmob::RequestInterstitial() {
  if (Blocked() || !config->UseInterstitialAd() || isRequestingInter) return;
  Schedule(Format::Interstitial, isRequestingInter, retryInters, [this] { DoRequestInterstitial(); });
}

void AdsAdmob::RequestRewardVideo() {
  if (Blocked() || !config->UseRewardVideoAd() || isRequestingRewardVideo) return;
  Schedule(Format::RewardedVideo, isRequestingRewardVideo, retryRewardItem, [this] { DoRequestReward(); });
}

// --- banner ------------------------------------------------------------------------------

float AdsAdmob::BannerHeight() const { return bannerView ? bannerView->GetHeightInPixels() : 0; }

// With no view yet it only notes the wish and requests one; OnBannerAdLoaded then sees
// waitToShowBanner and calls back here, where the view now exists. While isBannerShowing is set, a
// repeated call does nothing.
void AdsAdmob::ShowBanner() {
  if (!config || isBannerShowing) return;
  if (bannerView) {
    waitToShowBanner = false;
    isBannerShowing = true;
    bannerView->Show();
    Log(Format::Banner, "Show Start.");
    return;
  }
  waitToShowBanner = true;
  RequestBanner();
}

void AdsAdmob::HideBanner() {
  if (!bannerView) return;
  waitToShowBanner = false;
  isBannerShowing = false;
  // The view is kept, so a later ShowBanner can use it without a new request.
  bannerView->Hide();
}

void AdsAdmob::DestroyBanner() {
  if (!bannerView) return;
  waitToShowBanner = false;
  isBannerShowing = false;
  bannerView->Destroy();
  bannerView.reset();
}

void AdsAdmob::DoRequestBanner() {
  Log(Format::Banner, "Request starting...");
  TestAdNetwork* network = Network();
  // A reload replaces the old view but keeps a show asked for before it: the banner still
  // appears once this load succeeds.
  const bool wanted = waitToShowBanner;
  DestroyBanner();
  waitToShowBanner = wanted;
  if (!network) return;
  bannerView = std::make_shared<BannerView>(
      *network, config->BannerID(), AdmobConfig::SizeFor(config->BannerSize()),
      config->ShowBannerOnBottom() ? platform::ads::AdPosition::Bottom : platform::ads::AdPosition::Top);
  BannerView::Events events;
  // Each handler holds its own copy of gate_, so it can reach the gate even after this client is
  // gone.
  events.loaded = [this, gate = gate_] { Deliver(gate, [this] { OnBannerAdLoaded(); }); };
  events.failedToLoad = [this, gate = gate_](const AdError& e) {
    Deliver(gate, [this, m = e.message] { OnBannerAdFailedToLoad(m); });
  };
  events.impression = [this, gate = gate_] { Deliver(gate, [this] { Log(Format::Banner, "OnAdOpened..."); }); };
  // The handlers go in before LoadAd, so an answer that comes at once is not lost.
  bannerView->SetEvents(std::move(events));
  bannerView->LoadAd(AdRequest{});
}

void AdsAdmob::OnBannerAdLoaded() {
  Log(Format::Banner, "OnAdLoaded.");
  retryBanner = 0;
  isRequestingBanner = false;
  if (config->AutoShowBanner() || waitToShowBanner) ShowBanner();
}

void AdsAdmob::OnBannerAdFailedToLoad(const std::string& message) {
  LogError(Format::Banner, "OnAdFailedToLoad: " + message + ".");
  // The flag must be cleared before RequestBanner, which otherwise returns at once and ends the
  // retries. A first failure takes retryBanner from 0 to 1, so the next wait is retryTimes[1], or
  // the last entry if there are fewer.
  isRequestingBanner = false;
  ++retryBanner;
  RequestBanner();
}

}  // namespace Orvik::Ads
