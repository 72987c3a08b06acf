#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ads/zubo/zubo_ads_config.hpp"
#include "ads/zubo/zubo_ads_manager.hpp"
#include "common/app_link.hpp"
#include "common/file_lib.hpp"
#include "engine/backend/net/curl_http_client.hpp"
#include "engine/image/sprite.hpp"
#include "engine/image/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/testing/test_app.hpp"
#include "platform/messaging/messaging.hpp"
#include "zubo_server.hpp"

namespace {

using namespace std::chrono_literals;
using Orvik::Ads::ZuboAdsManager;
using Orvik::Common::FileLib;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The studio's ad server over HTTPS with its own certificate, on 127.0.0.1 and a free
// port, with the committed creatives and a fresh store; and the game's library on the
// headless app with the real curl client, set to that server as its development endpoint.
struct EndToEnd : ::testing::Test {
  std::filesystem::path serverData = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kiblo-zubo-e2e-XXXXXX").string();
    return std::filesystem::path(mkdtemp(pattern.data()));
  }();
  std::ostringstream serverLog;
  std::unique_ptr<kiblo::zubo::ZuboServer> server;
  int port = 0;

  engine::TestApp t{engine::TestApp::Options{KIBLO_CONTENT_DIR, {}}};
  Orvik::Common::AppLink::Scope link{t.app()};
  std::unique_ptr<engine::CurlHttpClient> http = std::make_unique<engine::CurlHttpClient>(t.app().log());

  void SetUp() override {
    kiblo::zubo::ServerSettings settings;
    settings.port = 0;
    settings.tls = true;
    settings.dataDir = serverData;
    settings.creativesDir = KIBLO_ZUBO_CREATIVES_DIR;
    settings.threads = 16;
    settings.quiet = true;
    server = std::make_unique<kiblo::zubo::ZuboServer>(settings, serverLog);
    port = server->Start();
    ASSERT_GT(port, 0);

    t.app().SetHttp(http.get());
    Orvik::Common::AppLink::messaging()->SetDelay(0ms);
    auto& config = *ZuboAdsManager::Config();
    const std::string origin = "https://localhost:" + std::to_string(port);
    config.devServerUrl = origin + "/api/v1";
    config.geolocationUrl = origin;
    config.devCertificateFile = server->certFile().string();
  }
  void TearDown() override {
    // The client's kept-alive connections close first, so the server stops at once.
    t.app().SetHttp(nullptr);
    http.reset();
    server->Stop();
    std::filesystem::remove_all(serverData);
  }

  ZuboAdsManager& StartInventory() {
    auto& object = t.world().CreateObject("AdsManager");
    object.MarkPersistent();
    auto& inventory = object.AddComponent<ZuboAdsManager>();
    inventory.Setup();
    return inventory;
  }
  // Frames of `dt` seconds of the manual clock until `done`, while the server answers at its
  // own pace; false after `bound` of wall time.
  template <class P>
  bool RunUntil(P done, double dt = 1.0 / 60, std::chrono::seconds bound = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      t.Step(dt);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  bool AllAble(ZuboAdsManager& inventory) {
    auto& list = inventory.ListAdAssets();
    if (list.empty()) return false;
    for (auto& ad : list)
      if (!ad->Able()) return false;
    return true;
  }
  std::map<std::string, int> Commands() { return server->store().CommandTotals(); }
};

TEST_F(EndToEnd, TheGameRegistersFetchesTheListAndDownloadsTheCreatives) {
  auto& inventory = StartInventory();
  ASSERT_TRUE(RunUntil([&] { return AllAble(inventory); })) << serverLog.str();

  EXPECT_EQ(Commands(), (std::map<std::string, int>{{"ad-get", 1}, {"token", 1}}));
  auto devices = server->store().Devices();
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].deviceId, t.host().deviceInfo().uniqueIdentifier);
  EXPECT_EQ(devices[0].countryCode, "US");  // from the server's own /json/
  EXPECT_EQ(devices[0].regionCode, "CA");

  const auto& ads = inventory.AdsStats().Data();
  ASSERT_EQ(inventory.ListAdAssets().size(), ads.size());
  ASSERT_GE(ads.size(), 2u);
  for (size_t i = 0; i < ads.size(); ++i) {
    SCOPED_TRACE(ads[i].title);
    const auto& ad = *inventory.ListAdAssets()[i];
    EXPECT_EQ(ad.NameGame(), ads[i].title);
    EXPECT_EQ(ad.UrlGame(), ads[i].install_url);
    const std::string served = ads[i].video_url.substr(ads[i].video_url.rfind('/') + 1);
    EXPECT_EQ(ReadAll(ad.FullPathVideoClip()), ReadAll(std::filesystem::path(KIBLO_ZUBO_CREATIVES_DIR) / served));
    EXPECT_GT(ad.Icon()->texture->width(), 0);
  }
  for (const char* file : {"default_icon.png", "default_banner.png", "default_video.mp4"})
    EXPECT_TRUE(FileLib::CheckFileOnDisk(file)) << file;
  EXPECT_EQ(t.logs().Count("Download fail"), 0u);
}

TEST_F(EndToEnd, SpoiledCreativesAreRetriedOnTheirScheduleAndNothingBrokenIsKept) {
  const std::vector<std::string> names = {"bubble_pop_icon.png", "bubble_pop_banner.png", "bubble_pop_video.mp4",
                                          "star_catcher_banner.png"};
  auto& faults = server->faults();
  ASSERT_EQ(faults.Set("bubble_pop_icon.png", kiblo::zubo::Fault::TruncatedPng, 2, names), "");
  ASSERT_EQ(faults.Set("bubble_pop_video.mp4", kiblo::zubo::Fault::CorruptMp4, 2, names), "");
  ASSERT_EQ(faults.Set("star_catcher_banner.png", kiblo::zubo::Fault::Reset, 1, names), "");
  ASSERT_EQ(faults.Set("json", kiblo::zubo::Fault::NotJson, 1, names), "");
  auto& inventory = StartInventory();
  // Manual time runs ahead of the wall clock here, so the waits of 2 and 5 s pass quickly.
  ASSERT_TRUE(RunUntil([&] { return AllAble(inventory); }, 0.25)) << serverLog.str();

  EXPECT_EQ(server->store().Devices().at(0).countryCode, "Unknow");
  EXPECT_EQ(t.logs().Count("Download fail: icon"), 2u);
  EXPECT_EQ(t.logs().Count("Download fail: video clip"), 2u);
  EXPECT_EQ(t.logs().Count("Download fail: banner"), 1u);
  EXPECT_TRUE(t.logs().Contains("Will Request after 5s, retry=2, name=icon"));
  for (size_t i = 0; i < inventory.ListAdAssets().size(); ++i) {
    const auto& video = inventory.ListAdAssets()[i]->FullPathVideoClip();
    EXPECT_EQ(ReadAll(video).substr(4, 4), "ftyp") << video;
  }
  EXPECT_EQ(ReadAll(FileLib::ConvertShortPathToFullPath("default_video.mp4")).substr(4, 4), "ftyp");
}

}  // namespace
