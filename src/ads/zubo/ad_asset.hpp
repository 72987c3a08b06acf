#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

namespace Orvik::Ads {

class DownloadTex;
class DownloadVideoClip;
class SafeCallBack;
struct AdsInfor;

// One in-house ad as the screens show it: the advertised game's icon, banner and video, its
// name and the address a tap opens. It is able (may be shown) once all three creatives are
// there; it never goes back. Held by shared_ptr (the inventory's list); not copyable.
class AdAsset {
 public:
  // Invoked once, when the last of the three creatives arrives.
  std::function<void()> OnAble;

  // Ready-made (the creatives kept on the device): able at once, no downloads.
  AdAsset(std::shared_ptr<engine::Sprite> icon, std::shared_ptr<engine::Sprite> banner, std::string fullPathVideoClip,
          std::string nameGame, std::string urlGame);
  // One ad of the server's list, its creatives to be fetched into the sprites and the file
  // `shortPathVideo`, on `host`. The name is kept as plain text; a tap address that is no
  // web page is logged and dropped (a tap then opens nothing).
  AdAsset(const AdsInfor& infor, std::string shortPathVideo, SafeCallBack& host, bool enableLog);
  ~AdAsset();
  AdAsset(const AdAsset&) = delete;
  AdAsset& operator=(const AdAsset&) = delete;

  const std::shared_ptr<engine::Sprite>& Icon() const { return icon; }
  const std::shared_ptr<engine::Sprite>& Banner() const { return banner; }
  const std::string& FullPathVideoClip() const { return fullPathVideoClip; }
  const std::string& NameGame() const { return nameGame; }
  const std::string& UrlGame() const { return urlGame; }
  bool Able() const { return able; }
  bool IsDownloading() const { return isDownloading; }

  // Store one creative and run the completion test.
  void SetIcon(std::shared_ptr<engine::Sprite> sprite);
  void SetBanner(std::shared_ptr<engine::Sprite> sprite);
  void SetUrlVideoClip(std::string fullPath);

  // Starts the icon, banner and video downloads, in this order; they then run on their
  // own. Nothing for a ready-made ad.
  void RequestDownload();

  // The downloads of an ad from the server's list (null for a ready-made one).
  DownloadTex* DownloadIcon() const { return downloadIcon.get(); }
  DownloadTex* DownloadBanner() const { return downloadBanner.get(); }
  DownloadVideoClip* DownloadVideo() const { return downloadVideoClip.get(); }

 private:
  // Once all three checks are set: able, no longer downloading, OnAble.
  void CheckAbleAll();

  std::shared_ptr<engine::Sprite> icon;
  std::shared_ptr<engine::Sprite> banner;
  std::string fullPathVideoClip;
  std::shared_ptr<DownloadTex> downloadIcon, downloadBanner;
  std::shared_ptr<DownloadVideoClip> downloadVideoClip;
  std::string nameGame;
  std::string urlGame;
  bool able = false;
  std::array<bool, 3> checks{};
  bool isDownloading = false;
};

}  // namespace Orvik::Ads
