#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "common/app_link.hpp"
#include "common/first_scene_init.hpp"
#include "core/audio_manager.hpp"
#include "core/data_manager.hpp"
#include "core/game_events.hpp"
#include "core/game_manager.hpp"
#include "engine/app/app.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/video/null_video_backend.hpp"
#include "platform/analytics/analytics.hpp"
#include "scenes/game_scenes.hpp"
#include "tests/src/ads/quiet_test_ads.hpp"

namespace menu_test {

inline const std::filesystem::path kContent = KIBLO_CONTENT_DIR;
inline constexpr double kIntroSeconds = 5.0;  // the content's intro clip
inline const std::string kPanel = "Canvas/SelectThemePanel";
inline const std::string kViews = kPanel + "/Views/";

// The game as the executable starts it, over the shipped content: the first scene (start-up,
// the persistent GameManager, DataManager, AudioManager, ads bootstrap and connection gate)
// opens the main menu.
struct MainMenuApp {
  engine::TestApp t;
  Orvik::Common::AppLink::Scope link{t.app()};
  std::shared_ptr<engine::NullVideoBackend> video = std::make_shared<engine::NullVideoBackend>();

  // `ads`: how the test-ad network answers; by default it answers nothing (no ad ever shows).
  explicit MainMenuApp(std::filesystem::path dataDir = {}, std::optional<platform::ads::TestAdBehaviour> ads = {})
      : t(engine::TestApp::Options{kContent, std::move(dataDir)}) {
    engine::NullVideoBackend::Clip clip;
    clip.width = 1280;
    clip.height = 720;
    clip.length = kIntroSeconds;
    video->AddClip((kContent / "Intro/Intro.mp4").string(), clip);
    t.app().SetVideo(video);
    if (ads)
      Orvik::Common::AppLink::ads()->SetBehaviour(*ads);
    else
      QuietTestAds();
    GameScenes::Start(t.app());
    t.Step();  // the first scene: start-up asks the analytics service about its dependencies
    WaitForStartUpAnswer();
    t.Step();  // start-up has its answer and asks for the menu
    t.Step();  // the menu
    EXPECT_EQ(scene(), GameScenes::MainMenu);
  }

  // The dependency check answers on the service's own thread. Waiting for it here (a short
  // real-time wait for a thread, not a timed behaviour) keeps every test's frames the same.
  void WaitForStartUpAnswer() {
    auto inits = t.world().FindObjectsOfType<Orvik::Common::FirstSceneInit>();
    ASSERT_EQ(inits.size(), 1u);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!inits[0]->isDone() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(inits[0]->isDone());
  }

  engine::SceneObject* Find(const std::string& path) { return t.Find(path); }
  bool Active(const std::string& path) {
    auto* o = Find(path);
    return o && o->activeInHierarchy();
  }
  GameManager& game() { return *GameManager::Instance; }
  const std::string& scene() { return t.app().scenes().activeSceneName(); }

  size_t Events(const std::string& name) {
    size_t n = 0;
    for (auto& e : Orvik::Common::AppLink::analytics()->events()) n += e.name == name;
    return n;
  }

  // Taps the three intro pictures away, 0.3 s apart, and waits for the dialog to go.
  void DismissIntro() {
    for (const char* picture : {"Intro 1", "Intro 2", "Intro 3"}) {
      ASSERT_TRUE(t.Tap("Canvas/IntroDialog/" + std::string(picture))) << picture;
      t.RunFor(0.3);
    }
    t.RunFor(0.6);
    ASSERT_FALSE(Active("Canvas/IntroDialog"));
  }
  // First visit: intro away, then play.
  void OpenThemes() {
    DismissIntro();
    ASSERT_TRUE(t.Tap("Canvas/MainMenuPanel/PlayButton"));
    t.Step();
    t.Step();
    ASSERT_TRUE(Active(kPanel));
  }
  // The face offer that covers a run's first egg screen, closed as a child closes it (it
  // comes again in the next run).
  void CloseCameraOffer() {
    if (!Active("Canvas/PopupPanel/CameraDialog")) return;
    ASSERT_TRUE(t.Tap("Canvas/PopupPanel/CameraDialog/CloseButton"));
    t.Step();
    ASSERT_FALSE(Active("Canvas/PopupPanel"));
  }
  // Into the egg screen of an unlocked theme (as its button does) and out by its back button.
  void BackFromEggScreen() {
    GameEvents::OnChangeTheme.Raise("Food");
    ASSERT_TRUE(t.RunUntil([&] { return scene() == GameScenes::Gameplay; }, 1));
    t.RunFor(0.6);
    CloseCameraOffer();
    ASSERT_TRUE(t.Tap("Canvas/BackButton"));
    ASSERT_TRUE(t.RunUntil([&] { return scene() == GameScenes::MainMenu; }, 1));
    t.Step();
    t.Step();
  }
};

}  // namespace menu_test
