#include "ads/zubo/zubo_ads_config.hpp"

#include "common/master.hpp"
#include "engine/net/http_client.hpp"
#include "engine/store/record_reader.hpp"

namespace Orvik::Ads {

void ZuboAdsConfig::Read(engine::RecordReader& reader) {
  enableLog = reader.GetBool("enableLog");
  useDevServer = reader.GetBool("useDevServer");
  sendTrackingWhileEditor = reader.GetBool("sendTrackingWhileEditor");
  isBlockAds = reader.GetBool("isBlockAds");
  useInterstitialAd = reader.GetBool("useInterstitialAd");
  useRewardVideoAd = reader.GetBool("useRewardVideoAd");
  gameStoreIdAndroid = reader.GetInt("gameStoreIdAndroid");
  gameStoreIdIos = reader.GetInt("gameStoreIdIos");
  apiKey = reader.GetString("apiKey");
  devServerUrl = reader.GetString("devServerUrl", URL_Dev);
  if (devServerUrl.empty()) devServerUrl = URL_Dev;
  devCertificateFile = reader.GetString("devCertificateFile");
  geolocationUrl = reader.GetString("geolocationUrl");
  contentRoot_ = reader.store().root();
}

int32_t ZuboAdsConfig::GameStoreId() const {
  return Common::Master::IsAndroid() ? gameStoreIdAndroid : gameStoreIdIos;
}

const std::string& ZuboAdsConfig::URL() const { return useDevServer ? devServerUrl : main_; }

std::filesystem::path ZuboAdsConfig::DevCertificatePath() const {
  if (!useDevServer || devCertificateFile.empty()) return {};
  std::filesystem::path file(devCertificateFile);
  return file.is_absolute() || contentRoot_.empty() ? file : contentRoot_ / file;
}

void ZuboAdsConfig::ApplyCertificateTrust(engine::HttpClient* http) const {
  if (!http) return;
  const std::filesystem::path file = DevCertificatePath();
  if (!file.empty()) http->TrustCertificateFor(engine::HttpClient::OriginOf(devServerUrl), file);
}

}  // namespace Orvik::Ads
