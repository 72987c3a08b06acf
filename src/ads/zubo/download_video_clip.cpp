/*
 * Downloads a video into the file area, checks its first bytes and reports the outcome to the
 * retry logic of the base class.
 */
#include "ads/zubo/download_video_clip.hpp"

#include <fstream>

#include "ads/ads_manager.hpp"
#include "ads/const_value.hpp"
#include "ads/safe_call_back.hpp"
#include "common/file_lib.hpp"

namespace Orvik::Ads {

std::shared_ptr<DownloadVideoClip> DownloadVideoClip::Create(std::string address, std::string file, std::string name,
                                                             bool log, SafeCallBack& host) {
  return std::shared_ptr<DownloadVideoClip>(
      new DownloadVideoClip(std::move(address), std::move(file), std::move(name), log, host));
}

bool DownloadVideoClip::LooksLikeMp4(const std::string& file) {
  std::ifstream in(Common::FileLib::ConvertShortPathToFullPath(file), std::ios::binary);
  // Eight bytes are enough, since an MP4 box starts with a four-byte size and then its four-letter
  // type: 00 00 00 18 followed by "ftyp" passes, a web page saved in its place does not.
  char head[8] = {};
  // A file that is missing or shorter than eight bytes ends here.
  if (!in.read(head, sizeof head)) return false;
  return std::string_view(head + 4, 4) == "ftyp";
}

void DownloadVideoClip::DoRequestDownload() {
  SafeCallBack* host = Host();
  if (!host) return;
  std::weak_ptr<DownloadAssets> weak = weak_from_this();
  Common::FileLib::DownloadAndSaveVideo(*host, url, shortPath, [weak](bool success, std::optional<std::string> path) {
    auto self = std::static_pointer_cast<DownloadVideoClip>(weak.lock());
    if (!self) return;
    if (success && path && !LooksLikeMp4(self->shortPath)) {
      AdsManager::LogError(ConstValue::ZuboAds, "The video of " + self->url + " is not an MP4 file; not kept");
      Common::FileLib::DeleteFile(self->shortPath);
      // Sends the rejected file down the same path as a broken download, so it is fetched again on
      // the retry schedule.
      success = false;
    }
    if (!success || !path) {
      self->Failed();
      return;
    }
    if (self->OnComplete) self->OnComplete(*path);
    self->Succeeded();
  });
}

}  // namespace Orvik::Ads
