#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/zubo/download_assets.hpp"

namespace Orvik::Ads {

// The video creative, stored whole under `shortPath` in the app's file area; OnComplete gets
// its full path. A body that is not an MP4 file (no "ftyp" box first) is a failed attempt and
// is not kept.
class DownloadVideoClip : public DownloadAssets {
 public:
  static std::shared_ptr<DownloadVideoClip> Create(std::string address, std::string file, std::string name, bool log,
                                                   SafeCallBack& host);

  std::function<void(const std::string&)> OnComplete;
  const std::string& Url() const { return url; }
  const std::string& ShortPath() const { return shortPath; }

  // Whether the file starts as an MP4 (ISO media) file does: a box of type "ftyp".
  static bool LooksLikeMp4(const std::string& file);

 protected:
  DownloadVideoClip(std::string address, std::string file, std::string name, bool log, SafeCallBack& host)
      : DownloadAssets(std::move(name), log, host), url(std::move(address)), shortPath(std::move(file)) {}
  void DoRequestDownload() override;

 private:
  std::string url;
  std::string shortPath;
};

}  // namespace Orvik::Ads
