/*
 * Runs the in-house ads from start-up to show. Setup loads the stored default ad and, once the
 * push token arrives, starts a chain: register the device, fetch the list, create one AdAsset per
 * entry. Flags guard each stage, so a show may start the chain again at any moment without
 * doubling a request. The first OnAble callback marks server ads usable, stores that ad for the
 * next run and raises the event. Shows take an ad from GetAdAsset, then a screen that is made on
 * demand and kept.
 */
#include "ads/zubo/zubo_ads_manager.hpp"

#include <algorithm>

#include "ads/ads_manager.hpp"
#include "ads/const_value.hpp"
#include "ads/zubo/default_ad_files.hpp"
#include "ads/zubo/download_assets.hpp"
#include "ads/zubo/interstitial_screen.hpp"
#include "ads/zubo/store_address.hpp"
#include "ads/zubo/video_reward_screen.hpp"
#include "ads/zubo/zubo_ads_networking.hpp"
#include "analytics/firebase_message_manager.hpp"
#include "common/app_link.hpp"
#include "common/file_lib.hpp"
#include "common/internet_manager.hpp"
#include "common/json_tool.hpp"
#include "common/load_source.hpp"
#include "common/master.hpp"
#include "common/random_master.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/store/resource_store.hpp"

namespace Orvik::Ads {

namespace {
// The store that loaded the record owns it; once that app is gone it is looked up again.
std::weak_ptr<ZuboAdsConfig> config;
}  // namespace

std::shared_ptr<ZuboAdsConfig> ZuboAdsManager::Config() {
  if (auto record = config.lock()) return record;
  engine::App* app = Common::AppLink::app();
  if (!app) return nullptr;
  auto& store = app->resources();
  // The type is registered before the load that asks for it; the check keeps a later lookup in the
  // same store from registering it twice.
  if (!store.HasRecordType(ZuboAdsConfig::TypeName)) store.RegisterRecordType<ZuboAdsConfig>(ZuboAdsConfig::TypeName);
  auto record = Common::LoadSource::LoadObject<ZuboAdsConfig>(ZuboAdsConfig::AssetName);
  if (record) config = record;
  return record;
}

void ZuboAdsManager::Log(const std::string& msg, const std::string& title) const {
  auto record = Config();
  // The two Log functions take title and message in opposite order. Without a record the flag is
  // false.
  AdsManager::Log(title, msg, record && record->enableLog);
}

void ZuboAdsManager::Setup() {
  auto record = Config();
  if (!record) {
    context().log().Warning("Not found: Zubo Ads config");
    return;
  }
  if (record->isBlockAds) return;
  Log(ZuboAdsNetworking::IsSendTracking() ? "Send data to ZUBO server" : "Not send data to ZUBO server");
  // Loaded before the token is asked for, so a stored ad can be shown while the server chain is
  // still waiting or offline.
  LoadDefaultAssets();
  Log("Getting token ...");
  // The token may arrive after this component is gone; the Ref then tests false and the callback
  // does nothing. The other delayed callbacks below use the same pattern.
  engine::Ref<ZuboAdsManager> self(this);
  FirebaseLib::FCM::FirebaseMessageManager::Instance().CheckAndGetToken([self](const std::string&) {
    if (!self) return;
    self->Log("Get token success: ");  // the token itself stays out of the log
    self->RequestInforAndDownloadAdsAssets();
  });
}

bool ZuboAdsManager::HasAdsFromServer() const {
  // The record is read on each call, so a change of isBlockAds counts at once, even after ads have
  // arrived.
  auto record = Config();
  return isAdsAssetsAble && record && !record->isBlockAds;
}

bool ZuboAdsManager::HasAds() const { return isDefaultAssetsAble || HasAdsFromServer(); }

void ZuboAdsManager::LoadDefaultAssets() {
  using Common::FileLib;
  // An override cut short in an earlier run has to be settled before the files are read, or the
  // icon, banner, video and texts could come from different ads. Pending means that it could not
  // be settled, so no default is loaded.
  switch (DefaultAdFiles::Recover(context().prefs())) {
    case DefaultAdFiles::Recovery::Nothing: break;
    case DefaultAdFiles::Recovery::Dropped: Log("Dropped an unfinished override of the default assets"); break;
    case DefaultAdFiles::Recovery::Finished: Log("Finished the override of the default assets"); break;
    case DefaultAdFiles::Recovery::Pending:
      Log("Load default asset fail: an override could not be finished");
      return;
  }
  auto picture = [](const char* shortPath) -> std::shared_ptr<engine::Sprite> {
    auto bytes = FileLib::LoadFileOnDisk(shortPath);
    return bytes ? FileLib::ConvertBytesToSprite(*bytes) : nullptr;
  };
  // Each of the five parts is tested before the joint check below, so the log names every missing
  // one. Four parts out of five still give no default ad.
  auto icon = picture(ConstValue::DefaultIconPath);
  if (!icon) Log("Load default asset fail: Icon");
  auto banner = picture(ConstValue::DefaultBannerPath);
  if (!banner) Log("Load default asset fail: Banner");
  const bool hasVideo = FileLib::CheckFileOnDisk(ConstValue::DefaultVideoClipPath);
  if (!hasVideo) Log("Load default asset fail: Video");
  auto& prefs = context().prefs();
  const bool hasTitle = prefs.HasKey(ConstValue::DefaultTitleKey);
  if (!hasTitle) Log("Load default asset fail: Title");
  const bool hasUrl = prefs.HasKey(ConstValue::DefaultUrlGameKey);
  if (!hasUrl) Log("Load default asset fail: Url install");
  if (!icon || !banner || !hasVideo || !hasTitle || !hasUrl) return;

  std::string url = prefs.GetString(ConstValue::DefaultUrlGameKey);
  // An address that is not a web address is emptied, but the ad itself stays usable.
  if (!StoreAddress::IsWebAddress(url)) url.clear();
  defaultAssets = std::make_shared<AdAsset>(std::move(icon), std::move(banner),
                                            FileLib::ConvertShortPathToFullPath(ConstValue::DefaultVideoClipPath),
                                            StoreAddress::PlainName(prefs.GetString(ConstValue::DefaultTitleKey)),
                                            std::move(url));
  isDefaultAssetsAble = true;
  Log("Load default asset success");
}

void ZuboAdsManager::RequestInforAndDownloadAdsAssets() {
  // The list is fetched once per run; with it in hand only the creatives are left to request.
  if (isInforAdsAble) {
    RequestAdsAssets();
    return;
  }
  engine::Ref<ZuboAdsManager> self(this);
  RequestAdsInfor([self] {
    if (self) self->RequestAdsAssets();
  });
}

void ZuboAdsManager::RequestAdsInfor(std::function<void()> onComplete) {
  auto record = Config();
  // A call during a running request is dropped together with its onComplete; the first caller's
  // onComplete carries the chain on.
  if (!record || isRequestingInfor || isInforAdsAble) return;
  Log("Updating user data ...");
  // Set before Init, because with tracking off Init runs its callback inside the call. The flag
  // stays up across both posts, and each failure path lowers it before it plans a retry.
  isRequestingInfor = true;
  engine::Ref<ZuboAdsManager> self(this);
  ZuboAdsNetworking::Init(*this, record->enableLog, [self, onComplete](bool success, const std::string& text) {
    if (!self) return;
    if (!success) {
      self->Log("Updating user data fail: " + text);
      self->isRequestingInfor = false;
      self->ScheduleChainRetry();
      return;
    }
    self->Log("Updated user data => Requesting ads infor");
    ZuboAdsNetworking::PostData(ConstValue::AdGet, [self, onComplete](bool ok, const std::string& body) {
      if (!self) return;
      self->isRequestingInfor = false;
      if (!ok) {
        self->Log("Requesting ads infor fail: " + body);
        self->ScheduleChainRetry();
        return;
      }
      // A fetched list ends the run of failures, so the count of waits starts again from zero.
      self->chainRetryTurn = 0;
      self->Log("Requested ads infor");
      self->isInforAdsAble = true;
      if (auto answer = Common::JsonTool::DeserializeObject<AdGetData>(body)) self->adsStats = std::move(*answer);
      if (onComplete) onComplete();
    });
  });
}

void ZuboAdsManager::ScheduleChainRetry() {
  if (chainRetryPending) return;
  chainRetryPending = true;
  const size_t last = DownloadAssets::retryTimes.size() - 1;
  // The turn is raised before it is used: the first failure takes retryTimes[1], the second
  // retryTimes[2], and once the end is reached the last wait repeats.
  const int32_t wait = DownloadAssets::retryTimes[std::min(static_cast<size_t>(++chainRetryTurn), last)];
  Log("The server chain again after " + std::to_string(wait) + "s, retry=" + std::to_string(chainRetryTurn));
  engine::Ref<ZuboAdsManager> self(this);
  DelayCallback(static_cast<float>(wait), [self] {
    auto again = [self] {
      if (!self) return;
      // Lowered before the chain starts, so that a new failure can plan the next try. Left up, it
      // would make ScheduleChainRetry return at once and the retries would end.
      self->chainRetryPending = false;
      self->RequestInforAndDownloadAdsAssets();
    };
    if (Common::InternetManager::IsInternetAvailable())
      again();
    else if (self)
      Common::InternetManager::WaitInternet(self.get(), again);
  });
}

void ZuboAdsManager::RequestAdsAssets() {
  // isRequestingAdsAssets is not lowered again in this class, so the loop below starts the
  // downloads once.
  if (isRequestingAdsAssets || HasAdsFromServer()) return;
  auto record = Config();
  if (!record) return;
  Log("Requesting ads assets ...");
  isRequestingAdsAssets = true;
  // A flag of its own, since an empty list also counts as made. With 25 ads listed, count is 20
  // and entries 0 to 19 are taken.
  if (!listMade) {
    listMade = true;
    const size_t count = std::min(adsStats.data.size(), MaxAds);
    if (adsStats.data.size() > MaxAds) {
      AdsManager::LogError(ConstValue::ZuboAds, "The ad list has " + std::to_string(adsStats.data.size()) +
                                                     " ads; only the first " + std::to_string(MaxAds) + " are taken");
    }
    listAdAssets.assign(count, nullptr);
  }
  for (size_t i = 0; i < listAdAssets.size(); ++i) {
    const int order = static_cast<int>(i);
    auto& asset = listAdAssets[i];
    if (!asset) {
      // The position in the list also chooses the video's file, so each ad keeps its own path.
      asset = std::make_shared<AdAsset>(adsStats.data[i], ConstValue::GetVideoClipShortPath(order), *this,
                                        record->enableLog);
      // The ad belongs to this inventory, so its completion cannot outlive it.
      asset->OnAble = [this, order] { OnAdAble(order); };
    }
    if (!asset->IsDownloading()) asset->RequestDownload();
  }
}

void ZuboAdsManager::OnAdAble(int order) {
  Log("Request ads assets success: " + std::to_string(order));
  // Only the first finished ad passes. Later ones become available to GetAdAsset through their own
  // Able().
  if (isAdsAssetsAble) return;
  // Set before the event is raised: the icon row reads this flag in its handler and would
  // otherwise build the authored icons again.
  isAdsAssetsAble = true;
  OverrideDefaultAssets(*listAdAssets[static_cast<size_t>(order)], order);
  if (!updateAdsAssets.empty()) updateAdsAssets.Raise();
}

void ZuboAdsManager::OverrideDefaultAssets(const AdAsset& adAsset, int order) {
  using Common::FileLib;
  Log("Override default assets");
  if (std::none_of(listAdAssets.begin(), listAdAssets.end(), [](const auto& a) { return a && a->Able(); })) return;
  // A picture the ad does not have is passed on as an empty byte list.
  const std::vector<uint8_t> icon = adAsset.Icon() ? FileLib::ConvertSpriteToBytes(*adAsset.Icon()) : std::vector<uint8_t>{};
  const std::vector<uint8_t> banner =
      adAsset.Banner() ? FileLib::ConvertSpriteToBytes(*adAsset.Banner()) : std::vector<uint8_t>{};
  // This changes what is stored for the next run; defaultAssets in memory stays the ad loaded at
  // start-up.
  DefaultAdFiles::Replace(context().prefs(), icon, banner, ConstValue::GetVideoClipShortPath(order), adAsset.NameGame(),
                          adAsset.UrlGame());
}

std::shared_ptr<AdAsset> ZuboAdsManager::GetAdAsset() {
  if (HasAdsFromServer()) {
    // Only able ads take part in the draw. If entries 0 and 2 of three are able, the list is {0,
    // 2} and one of these two indices is picked.
    std::vector<int> able;
    for (size_t i = 0; i < listAdAssets.size(); ++i)
      if (listAdAssets[i] && listAdAssets[i]->Able()) able.push_back(static_cast<int>(i));
    if (!able.empty()) return listAdAssets[static_cast<size_t>(Common::RandomMaster::RandomInList(able))];
  }
  if (isDefaultAssetsAble) {
    // Falling back to the default ad also nudges the server chain; its guards make the call cheap
    // when a request is already running.
    RequestInforAndDownloadAdsAssets();
    return defaultAssets;
  }
  return nullptr;
}

std::shared_ptr<AdAsset> ZuboAdsManager::GetDefaultAssetIfHas() {
  if (!isDefaultAssetsAble) return nullptr;
  RequestInforAndDownloadAdsAssets();
  return defaultAssets;
}

template <class Screen>
Screen* ZuboAdsManager::MakeScreen(const char* portrait, const char* landscape, engine::Ref<engine::Component>& holder) {
  // The orientation is read when the screen is made. A screen that is kept does not change
  // template if the device is turned later.
  const std::string name = Common::Master::IsPortrait() ? portrait : landscape;
  engine::SceneObject* screenObject = context().resources().InstantiateTemplate(name, &object());
  if (!screenObject) {
    AdsManager::LogError(ConstValue::ZuboAds, "No ad screen: the template \"" + name + "\" is missing");
    return nullptr;
  }
  Screen* screen = screenObject->GetComponentInChildren<Screen>(true);
  // A null screen stays null through the cast, so one check covers both a missing screen and one
  // that is not an engine component.
  auto* component = dynamic_cast<engine::Component*>(screen);
  if (!component) {
    AdsManager::LogError(ConstValue::ZuboAds, "No ad screen: the template \"" + name + "\" has no screen component");
    world().Destroy(screenObject);
    return nullptr;
  }
  // The holder tracks the component's life. Callers test it before they use the raw screen
  // pointer, which cannot tell that its object is gone.
  holder = component;
  return screen;
}

InterstitialScreen* ZuboAdsManager::InterAds() {
  // An empty holder means never made, failed or destroyed since; in each case the next call tries
  // to make the screen again.
  if (!interAdsHolder) interAds = MakeScreen<InterstitialScreen>(InterPortraitTemplate, InterLandscapeTemplate, interAdsHolder);
  return interAdsHolder ? interAds : nullptr;
}

VideoRewardScreen* ZuboAdsManager::VideoRewardAds() {
  if (!videoRewardAdsHolder)
    videoRewardAds = MakeScreen<VideoRewardScreen>(VideoPortraitTemplate, VideoLandscapeTemplate, videoRewardAdsHolder);
  return videoRewardAdsHolder ? videoRewardAds : nullptr;
}

bool ZuboAdsManager::ShowInterstitial(std::function<void(bool)> onShowAdFinished) {
  auto record = Config();
  if (!record || record->isBlockAds) {
    if (onShowAdFinished) onShowAdFinished(false);
    return false;
  }
  if (auto asset = GetAdAsset()) {
    if (InterstitialScreen* screen = InterAds()) {
      Log("Show start..", ConstValue::Interstitial);
      screen->Show(std::move(asset), [onShowAdFinished] {
        if (onShowAdFinished) onShowAdFinished(true);
      });
      return true;
    }
    // An ad was ready but its screcould not be made, so the server chain is not started: new ads
    // would not help.
    if (onShowAdFinished) onShowAdFinished(false);
    return false;
  }
  Log("Show failed: ad not ready. Invoke callback.", ConstValue::Interstitial);
  if (onShowAdFinished) onShowAdFinished(false);
  RequestInforAndDownloadAdsAssets();
  return false;
}

bool ZuboAdsManager::ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onClosed) {
  auto record = Config();
  if (!record) {
    if (onClosed) onClosed();
    return false;
  }
  if (record->isBlockAds) {
    // With ads blocked the reward is granted without a video, and onClosed is not called.
    if (onSuccess) onSuccess();
    return false;
  }
  if (auto asset = GetAdAsset()) {
    if (VideoRewardScreen* screen = VideoRewardAds()) {
      Log("Show start...", ConstValue::RewardVideo);
      screen->Show(std::move(asset), [onSuccess, onClosed](bool watched) {
        // The reward comes before the close notice, so code in onClosed can already count on it. A
        // video closed early runs onClosed alone.
        if (watched && onSuccess) onSuccess();
        if (onClosed) onClosed();
      });
      return true;
    }
    if (onClosed) onClosed();
    return false;
  }
  Log("Show failed: ad not ready. Invoke onClosed callback.", ConstValue::RewardVideo);
  if (onClosed) onClosed();
  RequestInforAndDownloadAdsAssets();
  return false;
}

}  // namespace Orvik::Ads
