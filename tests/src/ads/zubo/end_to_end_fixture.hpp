#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/backend/net/curl_http_client.hpp"
#include "zubo_game_harness.hpp"

// The studio's ad server over HTTPS with its own certificate, on 127.0.0.1 and a free
// port, with the committed creatives and a fresh store; and the game's library on the
// headless app with the real curl client, set to that server as its development endpoint.
struct EndToEnd : ::testing::Test, zubo_harness::GameSide {
  std::filesystem::path serverData = zubo_harness::TempDir("kiblo-zubo-e2e");
  std::ostringstream serverLog;
  std::unique_ptr<kiblo::zubo::ZuboServer> server;
  int port = 0;

  std::unique_ptr<engine::CurlHttpClient> http = std::make_unique<engine::CurlHttpClient>(t.app().log());

  void SetUp() override {
    server = std::make_unique<kiblo::zubo::ZuboServer>(zubo_harness::LocalServerSettings(serverData, true, 16),
                                                       serverLog);
    port = server->Start();
    ASSERT_GT(port, 0);

    t.app().SetHttp(http.get());
    const std::string origin = "https://localhost:" + std::to_string(port);
    PointAt(origin, origin, server->certFile().string());
  }
  void TearDown() override {
    // The client's kept-alive connections close first, so the server stops at once.
    t.app().SetHttp(nullptr);
    http.reset();
    server->Stop();
    std::filesystem::remove_all(serverData);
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
  std::map<std::string, int> Commands() { return server->store().CommandTotals(); }
};
