#include <gtest/gtest.h>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "resource_store_fixture.hpp"

TEST_F(ResourceStoreTest, ABrokenPictureIsNoneWithAnError) {
  const std::string png = PngBytes(8, 8);
  const std::pair<const char*, std::string> cases[] = {
      {"Broken/garbage.png", "this is not a picture"},
      {"Broken/empty.png", ""},
      {"Broken/truncated.png", png.substr(0, png.size() / 2)},
      {"Broken/signature only.png", png.substr(0, 8)},
      {"Broken/jpeg header.jpg", std::string("\xff\xd8\xff\xe0", 4) + "junk"},
  };
  for (auto& [path, bytes] : cases) {
    content.Write(path, bytes);
    capture->Clear();
    EXPECT_FALSE(store.LoadSprite(path)) << path;
    EXPECT_FALSE(store.LoadSprite(path)) << path;
    EXPECT_EQ(capture->Count(FileOf(path), LogLevel::Error), 1u) << path;
    EXPECT_EQ(capture->lines().size(), 1u) << path;
  }
  // A broken side file costs only its settings.
  content.Write("Sprites/odd.png", png);
  content.Write("Sprites/odd.png.meta", "{\"pivot\": [0, 0");
  content.Write("Sprites/odd2.png", png);
  content.Write("Sprites/odd2.png.meta", R"({"pivot": "centre", "pixelsPerUnit": 0})");
  capture->Clear();
  for (auto* path : {"Sprites/odd.png", "Sprites/odd2.png"}) {
    auto sprite = store.LoadSprite(path);
    ASSERT_TRUE(sprite) << path;
    EXPECT_EQ(sprite->pivot, Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->pixelsPerUnit, 100);
  }
  EXPECT_EQ(capture->Count(FileOf("Sprites/odd.png.meta"), LogLevel::Error), 1u);
  EXPECT_EQ(capture->Count(FileOf("Sprites/odd2.png.meta"), LogLevel::Warning), 2u);
}

TEST_F(ResourceStoreTest, SoundLengthsComeFromTheirHeaders) {
  struct Case {
    const char* path;
    std::string bytes;
    double length;
    int channels, frequency;
  };
  const Case cases[] = {
      {"Sounds/mono.wav", WavBytes(1, 8000, 16, 16000, false), 1.0, 1, 8000},
      {"Sounds/stereo list.wav", WavBytes(2, 44100, 16, 44100 * 4 / 2, true), 0.5, 2, 44100},
      {"Sounds/song.ogg", OggBytes(false, 2, 44100, 88200), 2.0, 2, 44100},
      {"Sounds/voice.ogg", OggBytes(true, 1, 16000, 72000), 1.5, 1, 48000},
      {"Sounds/unknown length.wav", "RIFF????WAVEjunk", 0, 0, 0},
      {"Sounds/cheer.mp3", "ID3", 0, 0, 0},  // not ours to read; the backend may still play it
  };
  for (auto& c : cases) {
    content.Write(c.path, c.bytes);
    auto clip = store.LoadAudio(c.path);
    ASSERT_TRUE(clip) << c.path;
    EXPECT_NEAR(clip->length, c.length, 1e-9) << c.path;
    EXPECT_EQ(clip->channels, c.channels) << c.path;
    EXPECT_EQ(clip->frequency, c.frequency) << c.path;
    EXPECT_EQ(clip->path, c.path);
  }
  EXPECT_EQ(capture->Count(FileOf("Sounds/unknown length.wav"), LogLevel::Warning), 1u);
  EXPECT_EQ(Problems(), 1u);
}

TEST_F(ResourceStoreTest, TemplatesAreAnsweredAndClonedByName) {
  auto& world = app.world();
  app.app().templates().Register("Reward inter popup", [](engine::World& w, engine::SceneObject* parent) -> engine::SceneObject& {
    auto& popup = w.CreateObject("Reward inter popup", parent);
    popup.CreateChild("Yes button");
    return popup;
  });
  EXPECT_TRUE(store.HasTemplate("Reward inter popup"));
  auto& host = world.CreateObject("Host");
  auto* first = store.InstantiateTemplate("Reward inter popup", &host);
  auto* second = store.InstantiateTemplate("Reward inter popup", &host);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->name(), "Reward inter popup");
  EXPECT_TRUE(first->IsChildOf(host));
  EXPECT_TRUE(first->FindChild("Yes button"));
}

TEST(ResourceStoreApp, TheAppsStoreReadsItsContentFolder) {
  TempFolder content;
  content.Write("ZuboAds config.json", R"({"type": "Config", "apiKey": "abc"})");
  engine::TestApp app({content.path(), {}});
  app.app().resources().RegisterRecordType<Config>("Config");
  auto config = app.app().resources().Load<Config>("ZuboAds config");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->apiKey, "abc");
}

TEST(ResourceStoreApp, WithoutAContentFolderNothingIsAnAsset) {
  TempFolder cwd;
  cwd.Write("ZuboAds config.json", R"({"type": "Config"})");
  cwd.Write("Folder/c.json", R"({"type": "Config"})");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(cwd.path());
  engine::TestApp app;
  auto& store = app.app().resources();
  store.RegisterRecordType<Config>("Config");
  EXPECT_FALSE(store.Load<Config>("ZuboAds config"));
  EXPECT_FALSE(store.LoadJson("ZuboAds config"));
  EXPECT_TRUE(store.LoadAll<Config>("Folder").empty());
  std::filesystem::current_path(previous);
}
