#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ads/const_value.hpp"
#include "ads/zubo/interstitials_ads_format.hpp"
#include "ads/zubo/video_reward_ads_format.hpp"
#include "common/file_lib.hpp"
#include "core/game_record_types.hpp"
#include "engine/app/app.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/null_audio_system.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/time/time.hpp"
#include "engine/video/null_video_backend.hpp"
#include "scenes/zubo_ads_templates.hpp"
#include "tests/src/ads/zubo/zubo_fixture.hpp"

// The inventory with the real screen templates, starting from an ad kept on the device (a
// content background as its banner, a theme icon as its icon), videos through the null
// backend, music playing on a persistent object, and the server posts going to the scripted
// client once the token is in.
struct AdScreensRun : ZuboRun {
  static constexpr const char* Name = "Dino Dash";
  static constexpr const char* Store = "https://store.test/dino-dash";

  std::shared_ptr<engine::NullVideoBackend> video = std::make_shared<engine::NullVideoBackend>();
  std::shared_ptr<engine::NullAudioSystem> audio = std::make_shared<engine::NullAudioSystem>(t.app().time());
  engine::AudioSource* music = nullptr;
  Orvik::Ads::ZuboAdsManager* inventory = nullptr;

  explicit AdScreensRun(int screenWidth = 1920, int screenHeight = 1080) {
    using Orvik::Ads::ConstValue;
    using Orvik::Common::FileLib;
    t.host().width = screenWidth;
    t.host().height = screenHeight;
    GameRecordTypes::Register(t.app().resources());  // "GA setting" among them
    ZuboAdsTemplates::Register(t.app().templates());
    EXPECT_FALSE(FileLib::SaveFileOnDisk(ConstValue::DefaultIconPath, Content("_ItemsSO/Dinosaur/Icon.png")));
    EXPECT_FALSE(FileLib::SaveFileOnDisk(ConstValue::DefaultBannerPath, Content("Backgrounds/Meadow.png")));
    const std::string mp4 = Mp4("default");
    EXPECT_FALSE(FileLib::SaveFileOnDisk(ConstValue::DefaultVideoClipPath,
                                         std::vector<uint8_t>(mp4.begin(), mp4.end())));
    t.app().prefs().SetString(ConstValue::DefaultTitleKey, Name);
    t.app().prefs().SetString(ConstValue::DefaultUrlGameKey, Store);
    engine::NullVideoBackend::Clip clip;
    clip.width = 1280;
    clip.height = 720;
    clip.length = 8;
    clip.color = {0.95f, 0.45f, 0.2f, 1};
    video->AddClip(VideoPath(), clip);
    t.app().SetVideo(video);
    t.app().SetAudio(audio);
    auto& speaker = t.world().CreateObject("Music");
    speaker.MarkPersistent();
    music = &speaker.AddComponent<engine::AudioSource>();
    music->SetClip({"music.ogg", "music"});
    music->SetLoop(true);
    music->Play();
    inventory = &StartInventory();
    TakeToken();
    t.RunFor(0.2);  // the device record is built
  }

  static std::string VideoPath() {
    return Orvik::Common::FileLib::ConvertShortPathToFullPath(Orvik::Ads::ConstValue::DefaultVideoClipPath);
  }
  static std::vector<uint8_t> Content(const std::string& path) {
    std::ifstream in(std::string(KIBLO_CONTENT_DIR) + "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  Orvik::Ads::InterstitialsAdsFormat& Inter() {
    auto* screen = dynamic_cast<Orvik::Ads::InterstitialsAdsFormat*>(inventory->InterAds());
    EXPECT_TRUE(screen);
    return *screen;
  }
  Orvik::Ads::VideoRewardAdsFormat& Video() {
    auto* screen = dynamic_cast<Orvik::Ads::VideoRewardAdsFormat*>(inventory->VideoRewardAds());
    EXPECT_TRUE(screen);
    return *screen;
  }
  // Taps an object of a screen, by its path under the screen's root.
  bool Tap(const engine::Component& screen, const std::string& path) {
    return t.Tap("AdsManager/" + screen.object().name() + "/" + path);
  }
  size_t Posted(const std::string& cmd) {
    size_t n = 0;
    for (const auto& c : Commands()) n += c == cmd;
    return n;
  }
  size_t Events(const std::string& name) {
    return t.logs().Count("<color=yellow>GA log:</color> " + name);
  }
  double TimeScale() { return t.app().time().timeScale(); }
};
