#include "common/first_scene_init.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "../flow/main_menu_fixture.hpp"
#include "common/app_link.hpp"
#include "common/ddol.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/time/time.hpp"

namespace {

using Orvik::Common::FirstSceneInit;

// The answer comes on the service's thread; a short real-time wait for it keeps the frames
// of each test the same.
void WaitForAnswer(const FirstSceneInit& init) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!init.isDone() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(init.isDone());
}

// A first scene holding only the start-up sequence, over no content: the facades' settings
// records are missing, so each preload says so in the log, which shows when it happened.
struct StartUp {
  engine::TestApp t;
  Orvik::Common::AppLink::Scope link{t.app()};
  FirstSceneInit* init = nullptr;
  int setups = 0;
  bool relayAtSetup = false;
  int fpsAtSetup = 0;

  explicit StartUp(const std::string& nextScene) {
    auto& scenes = t.app().scenes();
    scenes.Register("Start", [this, nextScene](engine::World& w) {
      init = &w.CreateObject("FirstSceneInit").AddComponent<FirstSceneInit>();
      init->nextScene = nextScene;
      init->onSetup.Add([this] {
        ++setups;
        relayAtSetup = t.Find("DDOL") != nullptr;
        fpsAtSetup = t.app().time().targetFrameRate();
      });
    });
    scenes.Register("Next", [](engine::World&) {});
    t.app().time().SetTargetFrameRate(30);
    scenes.LoadScene("Start");
  }
  const std::string& scene() { return t.app().scenes().activeSceneName(); }
  bool GaPreloaded() { return t.logs().Contains("\"GA setting\" record is missing"); }
  bool PushPreloaded() { return t.logs().Contains("\"FCM setting\" record is missing"); }
};

// First frame: 60 fps, the relay, then the set-up event, then the check; the facades wait for
// its answer and are preloaded (analytics first) in the frame the routine sees it; the next
// scene loads on the frame after.
TEST(FirstSceneInit, StartUpOrder) {
  StartUp s("Next");
  s.t.Step();
  EXPECT_EQ(s.setups, 1);
  EXPECT_TRUE(s.relayAtSetup);
  EXPECT_EQ(s.fpsAtSetup, 60);
  ASSERT_TRUE(s.init);
  WaitForAnswer(*s.init);
  EXPECT_EQ(s.t.logs().Count("Init Firebase: Available", engine::LogLevel::Info), 1u);
  EXPECT_FALSE(s.t.logs().Contains("Could not resolve"));
  EXPECT_FALSE(s.GaPreloaded() || s.PushPreloaded()) << "nothing before the main loop sees the answer";
  EXPECT_EQ(s.scene(), "Start");

  s.t.Step();
  EXPECT_TRUE(s.GaPreloaded());
  EXPECT_TRUE(s.PushPreloaded());
  auto lines = s.t.logs().lines();
  size_t ga = lines.size(), push = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text.find("GA setting") != std::string::npos && ga == lines.size()) ga = i;
    if (lines[i].text.find("FCM setting") != std::string::npos && push == lines.size()) push = i;
  }
  EXPECT_LT(ga, push);
  EXPECT_EQ(s.scene(), "Start");
  s.t.Step();
  EXPECT_EQ(s.scene(), "Next");
  EXPECT_EQ(s.t.world().FindObjectsOfType<Orvik::Common::DDOL>().size(), 1u) << "the relay lives on";
}

// No next scene: the facades are still preloaded, and the app stays where it is.
TEST(FirstSceneInit, EmptyNextSceneStaysInTheFirstScene) {
  StartUp s("");
  s.t.Step();
  WaitForAnswer(*s.init);
  s.t.RunFor(0.5);
  EXPECT_TRUE(s.GaPreloaded());
  EXPECT_TRUE(s.PushPreloaded());
  EXPECT_EQ(s.scene(), "Start");
}

// The game's own start, with a data folder where the analytics service cannot write: the
// check fails, says so twice, and the main menu opens all the same over the first scene's
// persistent objects.
TEST(FirstSceneInit, AFailedDependencyCheckStillOpensTheMainMenu) {
  auto data = std::filesystem::temp_directory_path() / ("kiblo-startup-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  std::ofstream(data / "analytics") << "not a folder";
  {
    menu_test::MainMenuApp m(data);
    EXPECT_EQ(m.scene(), GameScenes::MainMenu);
    EXPECT_EQ(m.t.logs().Count("Init Firebase: UnavailablePermission", engine::LogLevel::Info), 1u);
    EXPECT_EQ(m.t.logs().Count("Could not resolve all Firebase dependencies: UnavailablePermission",
                               engine::LogLevel::Error),
              1u);
    for (const char* persistent : {"DDOL", "Ads", "GameManager", "AudioManager", "InternetCheckerCanvas"})
      EXPECT_TRUE(m.Find(persistent)) << persistent;
    EXPECT_FALSE(m.Find("FirstSceneInit")) << "start-up stays behind with its scene";
  }
  std::filesystem::remove_all(data);
}

}  // namespace
