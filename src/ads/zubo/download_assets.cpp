/*
 * Runs the retry loop of one download: RequestDownload waits, Attempt checks the connection,
 * DoRequestDownload fetches, and Failed or Succeeded ends the attempt. isRequesting stays set from
 * the scheduling to that end, which keeps two attempts from overlapping. A subclass therefore has
 * to end an attempt it has started in one of the two, or later requests return at once.
 */
#include "ads/zubo/download_assets.hpp"

#include "ads/ads_manager.hpp"
#include "ads/const_value.hpp"
#include "ads/safe_call_back.hpp"
#include "common/internet_manager.hpp"

namespace Orvik::Ads {

DownloadAssets::DownloadAssets(std::string name, bool log, SafeCallBack& host)
    : assetName(std::move(name)), enableLog(log), safeCallBackControl(&host) {}

void DownloadAssets::RequestDownload() {
  if (isRequesting) return;
  SafeCallBack* host = Host();
  if (!host) return;
  // After 14 failures in a row the turn is 14, one past the end, and goes back to 13: a wait of
  // 600 s.
  if (retryTurn >= static_cast<int32_t>(retryTimes.size())) retryTurn = static_cast<int32_t>(retryTimes.size()) - 1;
  const int32_t wait = retryTimes[static_cast<size_t>(retryTurn)];
  isRequesting = true;
  AdsManager::Log(ConstValue::ZuboAds,
                  "Will Request after " + std::to_string(wait) + "s, retry=" + std::to_string(retryTurn) +
                      ", name=" + assetName,
                  enableLog);
  std::weak_ptr<DownloadAssets> weak = weak_from_this();
  host->DelayCallback(static_cast<float>(wait), [weak] {
    if (auto self = weak.lock()) self->Attempt();
  });
}

void DownloadAssets::Attempt() {
  if (Common::InternetManager::IsInternetAvailable()) {
    DoRequestDownload();
    return;
  }
  AdsManager::LogError(ConstValue::ZuboAds, "Request " + assetName + ": Waiting for internet...");
  std::weak_ptr<DownloadAssets> weak = weak_from_this();
  Common::InternetManager::WaitInternet(Host(), [weak] {
    if (auto self = weak.lock()) self->DoRequestDownload();
  });
}

void DownloadAssets::Failed() {
  AdsManager::LogError(ConstValue::ZuboAds, "Download fail: " + assetName);
  // Cleared before the new request, which would otherwise return at its first check and end the
  // retries.
  isRequesting = false;
  ++retryTurn;
  RequestDownload();
}

void DownloadAssets::Succeeded() {
  AdsManager::Log(ConstValue::ZuboAds, "Download success: " + assetName, enableLog);
  retryTurn = 0;
  isDownloaded = true;
  isRequesting = false;
}

}  // namespace Orvik::Ads
