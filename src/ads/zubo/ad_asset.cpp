/*
 * Holds one ad's creatives and tells its owner when they are complete. The constructor for a
 * listed ad prepares three downloads whose completions call the setters, and RequestDownload
 * starts them. Each setter stores its creative, ticks its own entry in checks and runs
 * CheckAbleAll, which makes the ad able at the last tick. The ready-made constructor sets able
 * directly and leaves the downloads null.
 */
#include "ads/zubo/ad_asset.hpp"

#include "ads/ads_manager.hpp"
#include "ads/const_value.hpp"
#include "ads/zubo/ads_infor.hpp"
#include "ads/zubo/download_tex.hpp"
#include "ads/zubo/download_video_clip.hpp"
#include "ads/zubo/store_address.hpp"
#include "engine/image/sprite.hpp"

namespace Orvik::Ads {

AdAsset::AdAsset(std::shared_ptr<engine::Sprite> iconSprite, std::shared_ptr<engine::Sprite> bannerSprite,
                 std::string videoPath, std::string name, std::string url)
    : icon(std::move(iconSprite)),
      banner(std::move(bannerSprite)),
      fullPathVideoClip(std::move(videoPath)),
      nameGame(std::move(name)),
      urlGame(std::move(url)),
      able(true) {}

AdAsset::AdAsset(const AdsInfor& infor, std::string shortPathVideo, SafeCallBack& host, bool enableLog)
    : nameGame(StoreAddress::PlainName(infor.title)) {
  if (StoreAddress::IsWebAddress(infor.install_url)) {
    urlGame = infor.install_url;
  } else if (!infor.install_url.empty()) {
    AdsManager::LogError(ConstValue::ZuboAds, "The store address of \"" + nameGame + "\" is no web address; ignored");
  }
  // The downloads hold no reference to this ad: their completions come through a download
  // that this ad owns, so they cannot outlive it.
  downloadIcon = DownloadTex::Create(infor.icon, "icon", enableLog, host);
  downloadIcon->OnComplete = [this](std::shared_ptr<engine::Sprite> sprite) { SetIcon(std::move(sprite)); };
  downloadBanner = DownloadTex::Create(infor.banner, "banner", enableLog, host);
  downloadBanner->OnComplete = [this](std::shared_ptr<engine::Sprite> sprite) { SetBanner(std::move(sprite)); };
  downloadVideoClip = DownloadVideoClip::Create(infor.video_url, std::move(shortPathVideo), "video clip", enableLog, host);
  downloadVideoClip->OnComplete = [this](const std::string& path) { SetUrlVideoClip(path); };
}

AdAsset::~AdAsset() = default;

void AdAsset::SetIcon(std::shared_ptr<engine::Sprite> sprite) {
  icon = std::move(sprite);
  // Entry 0 stands for the icon, 1 for the banner and 2 for the video, so they may arrive in any
  // order: after video and icon, checks is {true, false, true} and the ad still waits.
  checks[0] = true;
  CheckAbleAll();
}

void AdAsset::SetBanner(std::shared_ptr<engine::Sprite> sprite) {
  banner = std::move(sprite);
  checks[1] = true;
  CheckAbleAll();
}

void AdAsset::SetUrlVideoClip(std::string fullPath) {
  fullPathVideoClip = std::move(fullPath);
  checks[2] = true;
  CheckAbleAll();
}

void AdAsset::RequestDownload() {
  // The three downloads are made together, so testing one answers for all.
  if (!downloadIcon) return;
  // Set before the requests, so a completion that arrived during the last of them could clear it
  // in CheckAbleAll without its being set again afterwards.
  isDownloading = true;
  downloadIcon->RequestDownload();
  downloadBanner->RequestDownload();
  downloadVideoClip->RequestDownload();
}

void AdAsset::CheckAbleAll() {
  for (bool check : checks)
    if (!check) return;
  if (able) return;  // each creative arrives once; a second arrival changes nothing
  // Both flags change before OnAble runs, so a listener that asks the ad finds it able and no
  // longer downloading.
  able = true;
  isDownloading = false;
  if (OnAble) OnAble();
}

}  // namespace Orvik::Ads
