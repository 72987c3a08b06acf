#pragma once
#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "common/app_link.hpp"
#include "core/data_manager.hpp"
#include "core/game_manager.hpp"
#include "engine/app/app.hpp"
#include "engine/scene/world.hpp"
#include "engine/testing/test_app.hpp"

// A data folder that outlives one app, so a second run sees the first run's progress.
struct DataFolder {
  std::filesystem::path path;
  DataFolder() {
    static std::atomic<int> n{0};
    path = std::filesystem::temp_directory_path() /
           ("kiblo-game-test-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~DataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// One run of the game over the shipped content, with the persistent game objects.
struct GameRun {
  engine::TestApp t;
  Orvik::Common::AppLink::Scope link{t.app()};

  explicit GameRun(const std::filesystem::path& data) : t(engine::TestApp::Options{KIBLO_CONTENT_DIR, data}) {}

  // GameManager and DataManager come up as a scene would make them; one frame runs.
  void Start() {
    t.world().Build([&] {
      auto& o = t.world().CreateObject("GameManager");
      o.AddComponent<GameManager>();
      o.AddComponent<DataManager>();
      return &o;
    });
    t.Step();
  }
};
