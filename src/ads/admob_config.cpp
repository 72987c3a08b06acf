/*
 * Loads the ad settings record for the running platform and answers which application and ad unit
 * identifiers to use. Load makes the record type known to the app's store and fetches the record,
 * Read fills the fields, and the identifier getters choose between nothing, the record's own value
 * and a test identifier. They choose anew on each call from the current fields, so a changed
 * useTestID or use flag takes effect at the next call.
 */
#include "ads/admob_config.hpp"

#include "common/app_link.hpp"
#include "common/load_source.hpp"
#include "common/master.hpp"
#include "engine/store/record_reader.hpp"

namespace Orvik::Ads {

namespace {
// The network's published test identifiers: Android, then every other platform.
constexpr const char* TestAppAndroid = "ca-app-pub-3940256099942544~3347511713";
constexpr const char* TestAppOther = "ca-app-pub-3940256099942544~1458002511";
constexpr const char* TestBannerAndroid = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* TestBannerOther = "ca-app-pub-3940256099942544/2934735716";
constexpr const char* TestInterAndroid = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* TestInterOther = "ca-app-pub-3940256099942544/4411468910";
constexpr const char* TestRewardAndroid = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* TestRewardOther = "ca-app-pub-3940256099942544/1712485313";
constexpr const char* TestAppOpenAndroid = "ca-app-pub-3940256099942544/5354046379";
constexpr const char* TestAppOpenOther = "ca-app-pub-3940256099942544/6978759866";
}  // namespace

const char* AdmobConfig::AssetName() { return Common::Master::IsAndroid() ? AssetNameAndroid : AssetNameIOS; }

std::shared_ptr<AdmobConfig> AdmobConfig::Load() {
  engine::App* app = Common::AppLink::app();
  if (!app) return nullptr;
  // The type is registered before the load below asks for a record of it; the check keeps a second
  // Load from registering it again.
  if (!app->resources().HasRecordType(TypeName)) app->resources().RegisterRecordType<AdmobConfig>(TypeName);
  return Common::LoadSource::LoadObject<AdmobConfig>(AssetName());
}

// Each field passes its present value as the fallback, so what a fresh record lacks keeps the
// default from the class, such as true for requestOnLoadFailed. The key strings are the names used
// in the stored record and must stay in step with it.
void AdmobConfig::Read(engine::RecordReader& reader) {
  enableLog = reader.GetBool("enableLog", enableLog);
  useTestID = reader.GetBool("useTestID", useTestID);
  isBlockAds = reader.GetBool("isBlockAds", isBlockAds);
  requestOnLoadFailed = reader.GetBool("requestOnLoadFailed", requestOnLoadFailed);
  appID = reader.GetString("appID", appID);
  useBannerAd = reader.GetBool("useBannerAd", useBannerAd);
  bannerID = reader.GetString("bannerID", bannerID);
  // Cast without a range check; a number that matches no enumerator is left to the default branch
  // of SizeFor.
  bannerSize = static_cast<BannerSizeOp>(reader.GetInt("bannerSize", static_cast<int>(bannerSize)));
  autoShowBanner = reader.GetBool("autoShowBanner", autoShowBanner);
  showBannerOnBottom = reader.GetBool("showBannerOnBottom", showBannerOnBottom);
  useInterstitialAd = reader.GetBool("useInterstitialAd", useInterstitialAd);
  interID = reader.GetString("interID", interID);
  inter_interval = reader.GetFloat("inter_interval", inter_interval);
  useRewardVideoAd = reader.GetBool("useRewardVideoAd", useRewardVideoAd);
  rewardVideoID = reader.GetString("rewardVideoID", rewardVideoID);
  rv_interval = reader.GetFloat("rv_interval", rv_interval);
  useAOA = reader.GetBool("useAOA", useAOA);
  aoaID = reader.GetString("aoaID", aoaID);
  useNative = reader.GetBool("useNative", useNative);
  nativeID = reader.GetString("nativeID", nativeID);
}

std::string AdmobConfig::Unit(bool use, const std::string& own, const char* testAndroid, const char* testOther) const {
  // Off wins over test mode: with use false the answer is empty even when useTestID is set. With
  // use true and useTestID false, own is returned as stored and may be empty too.
  if (!use) return {};
  if (!useTestID) return own;
  return Common::Master::IsAndroid() ? testAndroid : testOther;
}

std::string AdmobConfig::AppId() const {
  // No use flag applies here, so the application identifier is given even when every format is
  // off.
  if (!useTestID) return appID;
  return Common::Master::IsAndroid() ? TestAppAndroid : TestAppOther;
}

std::string AdmobConfig::BannerID() const { return Unit(useBannerAd, bannerID, TestBannerAndroid, TestBannerOther); }
std::string AdmobConfig::InterID() const { return Unit(useInterstitialAd, interID, TestInterAndroid, TestInterOther); }
std::string AdmobConfig::RewardVideoID() const {
  return Unit(useRewardVideoAd, rewardVideoID, TestRewardAndroid, TestRewardOther);
}
std::string AdmobConfig::AOAID() const { return Unit(useAOA, aoaID, TestAppOpenAndroid, TestAppOpenOther); }
std::string AdmobConfig::NativeID() const { return Unit(useNative, nativeID, TestAppOpenAndroid, TestAppOpenOther); }

platform::ads::AdSize AdmobConfig::SizeFor(BannerSizeOp size) {
  // Three values have a network size of their own; all the rest, known or not, give the smart
  // banner.
  switch (size) {
    case BannerSizeOp::Banner_320x50:
      return platform::ads::AdSize::Standard();
    case BannerSizeOp::IABBanner_468x60:
      return platform::ads::AdSize::FullBanner();
    case BannerSizeOp::Leaderboard_728x90:
      return platform::ads::AdSize::Leaderboard();
    case BannerSizeOp::SmartBanner:
    case BannerSizeOp::MediumRectangle_300x250:
    default:
      return platform::ads::AdSize::Smart();
  }
}

}  // namespace Orvik::Ads
