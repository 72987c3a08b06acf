#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/app_link.hpp"
#include "core/audio_manager.hpp"
#include "core/data_manager.hpp"
#include "core/game_events.hpp"
#include "core/game_manager.hpp"
#include "engine/app/app.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/image.hpp"
#include "flow/first_scene.hpp"
#include "gameplay/gameplay_panel.hpp"
#include "platform/analytics/analytics.hpp"
#include "scenes/gameplay_scene.hpp"
#include "tests/src/ads/quiet_test_ads.hpp"

namespace egg_test {

inline const std::string kEgg = "Canvas/Egg";
inline const std::string kItem = "Canvas/Item";
inline const std::string kAlbum = "Canvas/AlbumButton";
inline const std::string kBack = "Canvas/BackButton";

// The shipped content, the persistent game objects of the first scene and the real egg
// screen. The main menu is a bare stand-in: these tests only come back to it.
struct EggScreenApp {
  engine::TestApp t;
  Orvik::Common::AppLink::Scope link{t.app()};

  explicit EggScreenApp(std::filesystem::path dataDir = {}) : t(engine::TestApp::Options{KIBLO_CONTENT_DIR, std::move(dataDir)}) {
    QuietTestAds();
    auto& scenes = t.app().scenes();
    scenes.Register("First", [](engine::World& w) {
      auto& core = w.CreateObject("GameCore");
      core.AddComponent<GameManager>();
      core.AddComponent<DataManager>();
      core.AddComponent<AudioManager>();
      w.CreateObject("FirstScene").AddComponent<FirstScene>();
    });
    scenes.Register("MainMenu", [](engine::World& w) { w.CreateObject("Main Camera").AddComponent<engine::Camera>(); });
    scenes.Register("Gameplay", BuildGameplayScene);
    scenes.LoadScene("First");
    t.Step();
    t.Step();
    // The face offer of a run's first egg screen would cover the screen; these tests are
    // about the screen under it (the popup tests show it).
    t.app().prefs().SetInt(DataManager::HideCameraPopupKey, 1);
  }

  // Picks the theme as its button does and waits for the egg screen.
  void Enter(const std::string& theme = "Food") {
    GameEvents::OnChangeTheme.Raise(theme);
    t.Step();
    t.Step();
    ASSERT_EQ(scene(), "Gameplay");
    t.RunFor(0.5);  // the first egg has faded in
  }

  const std::string& scene() { return t.app().scenes().activeSceneName(); }
  GameManager& game() { return *GameManager::Instance; }
  GameplayPanel& panel() { return *GameplayPanel::Instance; }
  bool Active(const std::string& path) {
    auto* o = t.Find(path);
    return o && o->activeInHierarchy();
  }
  engine::Image* ImageOf(const std::string& path) {
    auto* o = t.Find(path);
    return o ? o->GetComponent<engine::Image>() : nullptr;
  }
  bool Playing(const std::string& sound) {
    Sound* s = AudioManager::Instance ? AudioManager::Instance->Find(sound) : nullptr;
    return s && s->source && s->source->isPlaying();
  }
  size_t Events(const std::string& name) {
    size_t n = 0;
    for (auto& e : Orvik::Common::AppLink::analytics()->events()) n += e.name == name;
    return n;
  }

  // Taps the egg `taps` times, a frame apart.
  void TapEgg(int taps) {
    for (int i = 0; i < taps; ++i) {
      ASSERT_TRUE(t.Tap(kEgg)) << "tap " << i + 1;
      t.Step();
    }
  }
  // One whole cycle: open the egg, wait for the item, tap it, wait for the next egg.
  void OpenAndCollect() {
    TapEgg(4);
    t.RunFor(1.8);
    ASSERT_TRUE(t.Tap(kItem));
    t.RunFor(2.1);
  }
};

}  // namespace egg_test
