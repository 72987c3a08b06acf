#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/store/record.hpp"

namespace engine {
class HttpClient;
}

namespace Orvik::Ads {

// The in-house network's settings: the record "ZuboAds config" (type "ZuboAdsConfig",
// content/FORMAT.md). It picks the server (the development one on this desktop build), holds
// this game's access key and store identifiers, and switches the log, tracking inside the
// editor and the whole network. Found through ZuboAdsManager::Config.
class ZuboAdsConfig : public engine::Record {
 public:
  static constexpr const char* AssetName = "ZuboAds config";
  static constexpr const char* TypeName = "ZuboAdsConfig";
  // The development server a developer runs on this machine (./scripts/ad-server).
  static constexpr const char* URL_Dev = "https://localhost:8443/api/v1";
  // The production server. The host is not ours to name yet: ".invalid" never resolves.
  static constexpr const char* URL_Main = "https://zubo-ads.invalid/api/v1";

  bool enableLog = false;
  bool useDevServer = false;
  bool sendTrackingWhileEditor = false;
  bool isBlockAds = false;
  bool useInterstitialAd = false;
  bool useRewardVideoAd = false;
  int32_t gameStoreIdAndroid = 0;
  int32_t gameStoreIdIos = 0;
  // Sent as the query's access_token, percent-escaped; never written to the log.
  std::string apiKey;
  // Where the development server listens; URL_Dev unless the record says otherwise (a
  // server on another port, or one a test starts).
  std::string devServerUrl = URL_Dev;
  // A certificate file (PEM) trusted for the development server's address only: it signs
  // its own. "~/" starts in the user's home, other relative names in the content folder;
  // empty, or a file that is not there (a warning, once): the system's certificates.
  // Production always keeps the system's checks.
  std::string devCertificateFile;
  // The IP geolocation service: the lookup is a GET of this address + "/json/".
  std::string geolocationUrl;

  void Read(engine::RecordReader& reader) override;

  bool EnableLog() const { return enableLog; }
  bool UseInterstitialAd() const { return useInterstitialAd; }
  bool UseRewardVideoAd() const { return useRewardVideoAd; }
  bool IsBlockAds() const { return isBlockAds; }
  const std::string& ApiKey() const { return apiKey; }
  bool SendTrackingWhileEditor() const { return sendTrackingWhileEditor; }
  // gameStoreIdAndroid on Android (Master::IsAndroid), gameStoreIdIos otherwise.
  int32_t GameStoreId() const;
  // The development server's address when useDevServer, the production one otherwise.
  const std::string& URL() const;

  // The certificate file to trust for the development server, resolved against the
  // content folder; empty when none is named or the production server is in use.
  std::filesystem::path DevCertificatePath() const;
  // Makes `http` trust DevCertificatePath() for the development server's address alone
  // (and nothing more when there is none, or it is missing). Every request of the network
  // calls it first.
  void ApplyCertificateTrust(engine::HttpClient* http) const;

 private:
  std::filesystem::path contentRoot_;
  std::string main_ = URL_Main;
  mutable bool warnedMissingCertificate_ = false;
};

}  // namespace Orvik::Ads
