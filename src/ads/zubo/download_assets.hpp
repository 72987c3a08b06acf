#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/ref.hpp"

namespace Orvik::Ads {

class SafeCallBack;

// One creative of an in-house ad (its icon, banner or video), fetched with a patient retry
// schedule: attempt k waits retryTimes[k] seconds of real time first (600 s from the 14th
// on), for ever until it arrives; while offline an attempt waits for the connection.
// Delays, waits and downloads run on the host (the inventory) and end with it. Held by
// shared_ptr: callbacks still pending when it is gone do nothing.
class DownloadAssets : public std::enable_shared_from_this<DownloadAssets> {
 public:
  static constexpr std::array<int32_t, 14> retryTimes{0, 2, 5, 10, 20, 60, 60, 120, 120, 240, 240, 400, 400, 600};

  virtual ~DownloadAssets() = default;
  DownloadAssets(const DownloadAssets&) = delete;
  DownloadAssets& operator=(const DownloadAssets&) = delete;

  bool IsDownloaded() const { return isDownloaded; }
  bool IsRequesting() const { return isRequesting; }
  int32_t RetryTurn() const { return retryTurn; }
  const std::string& AssetName() const { return assetName; }

  // Schedules the next attempt after its wait ("Will Request after {wait}s, retry={turn},
  // name={name}"); nothing when one is already scheduled or running.
  void RequestDownload();

 protected:
  DownloadAssets(std::string assetName, bool enableLog, SafeCallBack& host);

  // Starts one attempt; it ends in Succeeded (after handing the creative over) or Failed.
  virtual void DoRequestDownload() {}
  // "Download fail: <name>" and the next attempt, one step further in the schedule.
  void Failed();
  // "Download success: <name>"; the schedule starts over.
  void Succeeded();

  SafeCallBack* Host() const { return safeCallBackControl.get(); }
  bool EnableLog() const { return enableLog; }

 private:
  void Attempt();

  bool isDownloaded = false;
  bool isRequesting = false;
  int32_t retryTurn = 0;
  std::string assetName;
  bool enableLog = false;
  engine::Ref<SafeCallBack> safeCallBackControl;
};

}  // namespace Orvik::Ads
