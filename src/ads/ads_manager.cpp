#include "ads/ads_manager.hpp"

#include "ads/zubo/zubo_ads_manager.hpp"
#include "common/app_link.hpp"
#include "engine/app/app.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace Orvik::Ads {

namespace {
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
  // The in-house inventory lives on this object and starts at once (it only talks to its
  // server, so an app without an HTTP client has none). The AdMob client joins here too,
  // and the choice between the two networks for each show.
  if (instance_.get() == this && context().http()) object().AddComponent<ZuboAdsManager>().Setup();
}

void AdsManager::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
  if (ads_log == &context().log()) UseLog(nullptr);
}

void AdsManager::Preload(engine::Transform& parent) { object().SetParent(&parent.object()); }

ZuboAdsManager* AdsManager::ZuboAdsControl() const { return object().GetComponent<ZuboAdsManager>(); }

bool AdsManager::HasInters() const {
  if (context().time().time() <= nextTimeInter) return false;
  // The networks answer here (AdMob first, then the in-house inventory); none yet.
  return false;
}

bool AdsManager::HasRewardVideo() const { return false; }

bool AdsManager::HasRewardInter() const { return false; }

void AdsManager::ShowInterstitial(const std::function<void(bool)>& onShowAdFinished) {
  if (!HasInters()) {
    if (onShowAdFinished) onShowAdFinished(false);
    return;
  }
  // With networks: choose one by the show counters and show; the outcome comes later.
}

void AdsManager::ShowRewardVideo(const std::function<void()>& onSuccess, const std::function<void()>& onClosed) {
  (void)onSuccess;  // runs only once a network has shown a video to its reward
  if (!HasRewardVideo()) {
    if (onClosed) onClosed();
    return;
  }
}

void AdsManager::ShowBanner() {}
void AdsManager::HideBanner() {}
void AdsManager::DestroyBanner() {}
float AdsManager::GetBannerHeight() const { return 0; }

void AdsManager::AddNextTimeInter(float time) { nextTimeInter = static_cast<float>(context().time().time()) + time; }

}  // namespace Orvik::Ads
