/*
 * Chooses between the AdMob client and the in-house inventory for each full-screen ad, and keeps
 * the counters and the spacing behind that choice. A show checks availability, asks ZuboFirst who
 * leads, calls that network and records the start through Started, which also moves nextTimeInter.
 * Banners go to AdMob alone. Both networks are components added when the instance wakes and looked
 * up on each call, so callers test them for null. The static log functions share ads_log, which
 * Awake sets and OnDestroy clears.
 */
#include "ads/ads_manager.hpp"

#include "ads/admob_config.hpp"
#include "ads/ads_admob.hpp"
#include "ads/const_value.hpp"
#include "ads/zubo/zubo_ads_manager.hpp"
#include "common/app_link.hpp"
#include "engine/app/app.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/time/time.hpp"

namespace Orvik::Ads {

namespace {
// Not owned. It points at a log of the app context, so it has to be cleared before that log goes
// away.
engine::Log* ads_log = nullptr;

engine::Log* CurrentLog() {
  if (ads_log) return ads_log;
  auto* app = Common::AppLink::app();
  return app ? &app->log() : nullptr;
}
}  // namespace

AdsManager* AdsManager::Instance() {
  if (instance_) return instance_.get();
  engine::App* app = Common::AppLink::app();
  if (!app) return nullptr;
  auto& facade = app->world().CreateObject("AdsManager").AddComponent<AdsManager>();
  // Correct whether or not Awake has already run: Awake fills instance_ only when it is empty, and
  // then with this same component.
  instance_ = &facade;
  return &facade;
}

void AdsManager::Log(const std::string& title, const std::string& msg, bool enableLog) {
  if (!enableLog) return;
  if (auto* log = CurrentLog()) log->Info("<color=green>Ads log [" + title + "]:</color> " + msg);
}

void AdsManager::LogError(const std::string& title, const std::string& msg) {
  if (auto* log = CurrentLog()) log->Error("<color=red>Ads log [" + title + "]:</color> " + msg);
}

void AdsManager::UseLog(engine::Log* log) { ads_log = log; }

void AdsManager::Awake() {
  if (!instance_) instance_ = this;
  object().MarkPersistent();
  UseLog(&context().log());
  // A second facade stops here without networks, so ads are not requested twice.
  if (instance_.get() != this) return;
  auto& admob = object().AddComponent<AdsAdmob>();
  admob.Setup();
  // The in-house inventory only talks to its server, so an app without an HTTP client has none.
  if (context().http()) object().AddComponent<ZuboAdsManager>().Setup();
  // Without a record both intervals stay 0, which leaves practically no spacing between
  // interstitials.
  if (const AdmobConfig* config = admob.Config()) {
    inter_interval = config->Inter_Interval();
    rv_interval = config->Rv_interval();
  }
  // The event may outlive the facade, so the handler checks the reference first. OnRewardAvailable
  // is read at each raise and can be set at any time.
  engine::Ref<AdsManager> self(this);
  admob.OnRewardAdLoaded.Add([self] {
    if (self && self->OnRewardAvailable) self->OnRewardAvailable();
  });
}

void AdsManager::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
  // A log that someone else set through UseLog stays in use.
  if (ads_log == &context().log()) UseLog(nullptr);
}

void AdsManager::Preload(engine::Transform& parent) { object().SetParent(&parent.object()); }

AdsAdmob* AdsManager::AdmobControl() const { return object().GetComponent<AdsAdmob>(); }

ZuboAdsManager* AdsManager::ZuboAdsControl() const { return object().GetComponent<ZuboAdsManager>(); }

namespace {
bool InHouseHasAds(const ZuboAdsManager* zubo) {
  return zubo && (zubo->IsDefaultAssetsAble() || zubo->HasAdsFromServer());
}
}  // namespace

bool AdsManager::HasInters() {
  // The spacing is checked first, so a call that comes too early starts no AdMob request. The
  // limit itself is still too early: with nextTimeInter at 130, time 130 is refused and 130.1
  // passes.
  if (context().time().time() <= nextTimeInter) return false;
  if (AdsAdmob* admob = AdmobControl(); admob && admob->HasInter()) return true;
  return InHouseHasAds(ZuboAdsControl());
}

bool AdsManager::HasRewardVideo() {
  if (AdsAdmob* admob = AdmobControl(); admob && admob->HasRewardVideo()) return true;
  return InHouseHasAds(ZuboAdsControl());
}

bool AdsManager::HasRewardInter() {
  AdsAdmob* admob = AdmobControl();
  return admob && admob->HasInter();
}

bool AdsManager::ZuboFirst() const {
  const ZuboAdsManager* zubo = ZuboAdsControl();
  if (!zubo || !zubo->HasAdsFromServer()) return false;
  const auto& prefs = context().prefs();
  const int shown = prefs.GetInt(ConstValue::ShowAdCountKey, 0);
  const int shownInHouse = prefs.GetInt(ConstValue::ShowZuboAdCountKey, 0);
  const int clicked = prefs.GetInt(ConstValue::ClickZuboAdCountKey, 0);
  // The total counts both networks and both formats. Totals 0 and 1 give AdMob the lead and 2
  // gives it to the in-house network, so shows 3, 6 and 9 qualify. With an Ad_count() of 4, the
  // lead is possible while the in-house count is 0 to 3.
  return shown % 3 == 2 && clicked == 0 && shownInHouse < zubo->AdsStats().Ad_count();
}

void AdsManager::Started(bool inHouse, float interval) {
  auto& prefs = context().prefs();
  prefs.SetInt(ConstValue::ShowAdCountKey, prefs.GetInt(ConstValue::ShowAdCountKey, 0) + 1);
  if (inHouse) prefs.SetInt(ConstValue::ShowZuboAdCountKey, prefs.GetInt(ConstValue::ShowZuboAdCountKey, 0) + 1);
  prefs.Save();
  AddNextTimeInter(interval);
}

void AdsManager::ShowInterstitial(const std::function<void(bool)>& onShowAdFinished) {
  if (!HasInters()) {
    if (onShowAdFinished) onShowAdFinished(false);
    return;
  }
  if (!ZuboFirst()) {
    if (AdsAdmob* admob = AdmobControl(); admob && admob->HasInter()) {
      // Counted before the call because AdMob's show returns nothing; an ad that then fails to
      // open still counts. The in-house show reports whether it started, so it is counted
      // afterwards.
      Started(false, inter_interval);
      admob->ShowInterstitial(onShowAdFinished);
      return;
    }
  }
  // Reached when the in-house network leads or when AdMob has nothing to show.
  ZuboAdsManager* zubo = ZuboAdsControl();
  if (!zubo) {
    if (onShowAdFinished) onShowAdFinished(false);
    return;
  }
  // A refusal has already given onShowAdFinished(false).
  if (zubo->ShowInterstitial(onShowAdFinished)) Started(true, inter_interval);
}

void AdsManager::ShowRewardVideo(const std::function<void()>& onSuccess, const std::function<void()>& onClosed) {
  if (!HasRewardVideo()) {
    if (onClosed) onClosed();
    return;
  }
  if (!ZuboFirst()) {
    if (AdsAdmob* admob = AdmobControl(); admob && admob->HasRewardVideo()) {
      // rv_interval holds back the next interstitial, not the next video, since HasRewardVideo
      // ignores nextTimeInter.
      Started(false, rv_interval);
      admob->ShowRewardVideo(onSuccess, onClosed);
      return;
    }
  }
  ZuboAdsManager* zubo = ZuboAdsControl();
  if (!zubo) {
    if (onClosed) onClosed();
    return;
  }
  // A refusal has already given onClosed (or onSuccess, with the network switched off).
  if (zubo->ShowRewardVideo(onSuccess, onClosed)) Started(true, rv_interval);
}

void AdsManager::ShowBanner() {
  if (AdsAdmob* admob = AdmobControl()) admob->ShowBanner();
}

void AdsManager::HideBanner() {
  if (AdsAdmob* admob = AdmobControl()) admob->HideBanner();
}

void AdsManager::DestroyBanner() {
  if (AdsAdmob* admob = AdmobControl()) admob->DestroyBanner();
}

float AdsManager::GetBannerHeight() const {
  const AdsAdmob* admob = AdmobControl();
  return admob ? admob->BannerHeight() : 0;
}

// Replaces the limit instead of extending it: at time 100 with a limit of 130, a call with 5 moves
// it forward to 105.
void AdsManager::AddNextTimeInter(float time) { nextTimeInter = static_cast<float>(context().time().time()) + time; }

}  // namespace Orvik::Ads
