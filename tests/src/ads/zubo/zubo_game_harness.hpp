#pragma once
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "ads/zubo/zubo_ads_config.hpp"
#include "ads/zubo/zubo_ads_manager.hpp"
#include "common/app_link.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/testing/test_app.hpp"
#include "platform/messaging/messaging.hpp"
#include "zubo_server.hpp"

// What the tests that run the studio's ad server on 127.0.0.1 against the game's library
// share: the server's settings and the game's side of the run.
namespace zubo_harness {

// A fresh folder under the system's temporary one, named `stem`-XXXXXX.
inline std::filesystem::path TempDir(const char* stem) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  return std::filesystem::path(mkdtemp(pattern.data()));
}

// The server with the committed creatives and a store in `dataDir`, quiet. `port` 0 picks
// one; `publicUrl` is where its ad list says the creatives are (empty: the server itself).
inline kiblo::zubo::ServerSettings LocalServerSettings(const std::filesystem::path& dataDir, bool tls, int threads,
                                                       int port = 0, std::string publicUrl = {}) {
  kiblo::zubo::ServerSettings settings;
  settings.port = port;
  settings.tls = tls;
  settings.dataDir = dataDir;
  settings.creativesDir = KIBLO_ZUBO_CREATIVES_DIR;
  settings.publicUrl = std::move(publicUrl);
  settings.threads = threads;
  settings.quiet = true;
  return settings;
}

// The game's library on the headless app over the file area `data` (none: a fresh one),
// with messages delivered at once. The HTTP client is the test's to set.
struct GameSide {
  engine::TestApp t;
  Orvik::Common::AppLink::Scope link{t.app()};

  explicit GameSide(const std::filesystem::path& data = {}) : t(engine::TestApp::Options{KIBLO_CONTENT_DIR, data}) {
    Orvik::Common::AppLink::messaging()->SetDelay(std::chrono::milliseconds(0));
  }

  // The ad inventory on a persistent object, set up.
  Orvik::Ads::ZuboAdsManager& StartInventory() {
    auto& object = t.world().CreateObject("AdsManager");
    object.MarkPersistent();
    auto& inventory = object.AddComponent<Orvik::Ads::ZuboAdsManager>();
    inventory.Setup();
    return inventory;
  }
  // Whether the inventory lists ads and every one of them is whole.
  static bool AllAble(Orvik::Ads::ZuboAdsManager& inventory) {
    auto& list = inventory.ListAdAssets();
    if (list.empty()) return false;
    for (auto& ad : list)
      if (!ad->Able()) return false;
    return true;
  }
  // The inventory's development endpoints: the server's API under `origin`, the geolocation
  // service at `geolocation`, and the certificate to trust for them (none: the usual ones).
  static void PointAt(const std::string& origin, const std::string& geolocation, std::string certificateFile = {}) {
    auto& config = *Orvik::Ads::ZuboAdsManager::Config();
    config.devServerUrl = origin + "/api/v1";
    config.geolocationUrl = geolocation;
    config.devCertificateFile = std::move(certificateFile);
  }
};

}  // namespace zubo_harness
