/*
 * Loads the in-house ad settings from a record and works out which store id, server address and
 * certificate apply. useDevServer steers both URL and DevCertificatePath, and
 * ApplyCertificateTrust builds on the latter, so it does nothing while the main server is in use.
 * Read has to run first, as it also stores the content root that relative certificate paths are
 * resolved against.
 */
#include "ads/zubo/zubo_ads_config.hpp"

#include <cstdlib>

#include "common/app_link.hpp"
#include "common/master.hpp"
#include "engine/app/app.hpp"
#include "engine/log/log.hpp"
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
  // Covers a record that holds the key with an empty text.
  if (devServerUrl.empty()) devServerUrl = URL_Dev;
  devCertificateFile = reader.GetString("devCertificateFile");
  geolocationUrl = reader.GetString("geolocationUrl");
  contentRoot_ = reader.store().root();
}

int32_t ZuboAdsConfig::GameStoreId() const {
  // Every platform other than Android gets the iOS id.
  return Common::Master::IsAndroid() ? gameStoreIdAndroid : gameStoreIdIos;
}

const std::string& ZuboAdsConfig::URL() const { return useDevServer ? devServerUrl : main_; }

std::filesystem::path ZuboAdsConfig::DevCertificatePath() const {
  if (!useDevServer || devCertificateFile.empty()) return {};
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  if (devCertificateFile.rfind("~/", 0) == 0) {
    // The development server keeps its certificate in the developer's own data folder.
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    // Both characters of "~/" are dropped: with HOME at /home/dev, "~/certs/a.pem" gives
    // /home/dev/certs/a.pem. A remaining slash would make the right side absolute and discard
    // home.
    return std::filesystem::path(home) / devCertificateFile.substr(2);
  }
  std::filesystem::path file(devCertificateFile);
  return file.is_absolute() || contentRoot_.empty() ? file : contentRoot_ / file;
}

void ZuboAdsConfig::ApplyCertificateTrust(engine::HttpClient* http) const {
  if (!http) return;
  const std::filesystem::path file = DevCertificatePath();
  if (file.empty()) return;
  std::error_code ec;
  // With an error_code a failed lookup returns false instead of throwing, and is handled as a
  // missing file.
  if (!std::filesystem::is_regular_file(file, ec)) {
    // Warns once per config object, however often this is called.
    if (!warnedMissingCertificate_) {
      warnedMissingCertificate_ = true;
      if (auto* app = Common::AppLink::app())
        app->log().Warning("ZuboAds config: the development certificate " + file.string() +
                           " is missing (start ./scripts/ad-server once); the system's certificates are used");
    }
    return;
  }
  http->TrustCertificateFor(engine::HttpClient::OriginOf(devServerUrl), file);
}

}  // namespace Orvik::Ads
