/*
 * Fetches one picture and passes the sprite on, leaving it to the base class when to try again.
 */
#include "ads/zubo/download_tex.hpp"

#include "ads/safe_call_back.hpp"
#include "common/file_lib.hpp"

namespace Orvik::Ads {

std::shared_ptr<DownloadTex> DownloadTex::Create(std::string address, std::string name, bool log, SafeCallBack& host) {
  return std::shared_ptr<DownloadTex>(new DownloadTex(std::move(address), std::move(name), log, host));
}

void DownloadTex::DoRequestDownload() {
  SafeCallBack* host = Host();
  if (!host) return;
  std::weak_ptr<DownloadAssets> weak = weak_from_this();
  Common::FileLib::DownloadTexture(*host, url, [weak](bool success, std::shared_ptr<engine::Sprite> sprite) {
    // The weak pointer has the base type, hence the cast back; a null pointer stays null through
    // it.
    auto self = std::static_pointer_cast<DownloadTex>(weak.lock());
    if (!self) return;
    if (!success || !sprite) {
      self->Failed();
      return;
    }
    // Runs before Succeeded, so the receiver has been given the sprite by the time IsDownloaded
    // turns true.
    if (self->OnComplete) self->OnComplete(std::move(sprite));
    self->Succeeded();
  });
}

}  // namespace Orvik::Ads
