#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/zubo/zubo_ads_config.hpp"
#include "ads/zubo/zubo_ads_manager.hpp"
#include "common/app_link.hpp"
#include "engine/image/sprite.hpp"
#include "engine/image/texture.hpp"
#include "engine/net/fake_http_client.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/store/image_codec.hpp"
#include "engine/testing/test_app.hpp"
#include "platform/messaging/messaging.hpp"

// One run of the game's library on the headless app with the shipped content, a scripted
// HTTP client and the push stand-in answering at once. `dataDir` carries the file area and
// the preferences from one run to the next.
struct ZuboRun {
  static constexpr const char* Geo = "https://localhost:8443/json/";
  static constexpr const char* GeoAnswer =
      R"({"status":"success","country":"Norway","countryCode":"NO","region":"03","regionName":"Oslo",)"
      R"("city":"Oslo","zip":"0001","lat":59.9,"lon":10.7,"timezone":"Europe/Oslo","isp":"x","org":"y",)"
      R"("as":"z","query":"127.0.0.1"})";

  engine::TestApp t;
  Orvik::Common::AppLink::Scope link{t.app()};
  engine::FakeHttpClient http{&t.app().log()};

  explicit ZuboRun(std::filesystem::path dataDir = {}) : t(engine::TestApp::Options{KIBLO_CONTENT_DIR, dataDir}) {
    t.app().SetHttp(&http);
    Orvik::Common::AppLink::messaging()->SetDelay(std::chrono::milliseconds(0));
    http.Answer(Geo, engine::FakeHttpAnswer::Ok(GeoAnswer));
  }
  ~ZuboRun() { t.app().SetHttp(nullptr); }
  ZuboRun(const ZuboRun&) = delete;
  ZuboRun& operator=(const ZuboRun&) = delete;

  Orvik::Ads::ZuboAdsConfig& config() { return *Orvik::Ads::ZuboAdsManager::Config(); }

  // The address of a command on the development server, with the content's access key.
  static std::string Api(const std::string& cmd) {
    return std::string(Orvik::Ads::ZuboAdsConfig::URL_Dev) + "/" + cmd + "/?access_token=kiblo-eggs-dev-key";
  }
  // What was sent, in order: the addresses, and the commands posted to the server.
  std::vector<std::string> Urls() const {
    std::vector<std::string> out;
    for (const auto& r : http.sent()) out.push_back(r.url);
    return out;
  }
  std::vector<std::string> Commands() const {
    const std::string base = std::string(Orvik::Ads::ZuboAdsConfig::URL_Dev) + "/";
    std::vector<std::string> out;
    for (const auto& r : http.sent())
      if (r.url.rfind(base, 0) == 0) out.push_back(r.url.substr(base.size(), r.url.find('/', base.size()) - base.size()));
    return out;
  }
  size_t Sent(const std::string& url) const {
    size_t n = 0;
    for (const auto& r : http.sent()) n += r.url == url;
    return n;
  }

  // The inventory on a persistent object of its own, set up.
  Orvik::Ads::ZuboAdsManager& StartInventory() {
    engine::SceneObject& object = t.world().CreateObject("AdsManager");
    object.MarkPersistent();
    auto& manager = object.AddComponent<Orvik::Ads::ZuboAdsManager>();
    manager.Setup();
    return manager;
  }
  // Frames until the push token is in and the chain has moved on.
  void TakeToken() {
    ASSERT_TRUE(Orvik::Common::AppLink::messaging()->WaitUntilAnswered(std::chrono::seconds(10)));
    t.Step();
    t.Step();
  }

  // The fake server of the in-house network: "token" and "ad-get" answered with `ads`.
  void ServeChain(const std::string& ads) {
    http.Answer(Api("token"), engine::FakeHttpAnswer::Ok(R"({"code":200,"message":"ok"})"));
    http.Answer(Api("ad-get"), engine::FakeHttpAnswer::Ok(ads));
  }
  // One ad of an "ad-get" answer, its creatives under https://cdn.test/<name>/.
  static std::string Slug(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '-');
    return name;
  }
  static std::string Ad(const std::string& name, int id = 1) {
    const std::string base = "https://cdn.test/" + Slug(name) + "/";
    return R"({"id":)" + std::to_string(id) + R"(,"ad_game_store_id":)" + std::to_string(100 + id) +
           R"(,"icon":")" + base + R"(icon.png","title":")" + name + R"(","short":"s","video_url":")" + base +
           R"(video.mp4","website":"https://example.com","banner":")" + base +
           R"(banner.png","install_url":"https://store.test/)" + Slug(name) + R"("})";
  }
  static std::string AdList(const std::vector<std::string>& ads) {
    std::string out = R"({"code":200,"ad_count":)" + std::to_string(ads.size()) + R"(,"data":[)";
    for (size_t i = 0; i < ads.size(); ++i) out += (i ? "," : "") + ads[i];
    return out + "]}";
  }
  // Creatives that arrive whole: pictures of `w` x 2 pixels (so ads are told apart) and an MP4 head.
  void ServeCreatives(const std::string& name, int w = 3) {
    const std::string base = "https://cdn.test/" + Slug(name) + "/";
    http.Answer(base + "icon.png", engine::FakeHttpAnswer::Ok(Png(w)));
    http.Answer(base + "banner.png", engine::FakeHttpAnswer::Ok(Png(w + 1)));
    http.Answer(base + "video.mp4", engine::FakeHttpAnswer::Ok(Mp4(name)));
  }
  static std::string Png(int w) {
    engine::Texture texture(w, 2);
    texture.EditPixels()[3] = 255;
    auto bytes = engine::EncodePng(texture);
    return std::string(bytes.begin(), bytes.end());
  }
  static std::string Mp4(const std::string& tag) { return std::string("\0\0\0\x18" "ftypisom", 12) + "video of " + tag; }
};
