#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "ads/zubo/zubo_ads_config.hpp"
#include "ads/zubo/zubo_ads_manager.hpp"
#include "common/app_link.hpp"
#include "engine/backend/net/curl_http_client.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/testing/test_app.hpp"
#include "platform/messaging/messaging.hpp"
#include "zubo_server.hpp"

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
    Orvik::Common::AppLink::messaging()->SetDelay(std::chrono::milliseconds(0));
    auto& config = *Orvik::Ads::ZuboAdsManager::Config();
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

  Orvik::Ads::ZuboAdsManager& StartInventory() {
    auto& object = t.world().CreateObject("AdsManager");
    object.MarkPersistent();
    auto& inventory = object.AddComponent<Orvik::Ads::ZuboAdsManager>();
    inventory.Setup();
    return inventory;
  }
  // Frames of `dt` seconds of the manual clock until `done`, while the server answers at its
  // own pace; false after `bound` of wall time.
  template <class P>
  bool RunUntil(P done, double dt = 1.0 / 60, std::chrono::seconds bound = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      t.Step(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool AllAble(Orvik::Ads::ZuboAdsManager& inventory) {
    auto& list = inventory.ListAdAssets();
    if (list.empty()) return false;
    for (auto& ad : list)
      if (!ad->Able()) return false;
    return true;
  }
  std::map<std::string, int> Commands() { return server->store().CommandTotals(); }
};
