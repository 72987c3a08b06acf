#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/zubo/download_assets.hpp"

namespace engine {
struct Sprite;
}

namespace Orvik::Ads {

// A picture creative (icon or banner): a PNG or JPEG decoded into a sprite, handed to
// OnComplete. An answer that does not decode is a failed attempt.
class DownloadTex : public DownloadAssets {
 public:
  static std::shared_ptr<DownloadTex> Create(std::string address, std::string name, bool log, SafeCallBack& host);

  std::function<void(std::shared_ptr<engine::Sprite>)> OnComplete;
  const std::string& Url() const { return url; }

 protected:
  DownloadTex(std::string address, std::string name, bool log, SafeCallBack& host)
      : DownloadAssets(std::move(name), log, host), url(std::move(address)) {}
  void DoRequestDownload() override;

 private:
  std::string url;
};

}  // namespace Orvik::Ads
