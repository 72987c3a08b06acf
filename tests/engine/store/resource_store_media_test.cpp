/*
 * Covers pictures, sounds and templates as the store hands them out, and the store that an app
 * builds for itself. The tests write files, load them and compare both the resulting object and
 * the captured log lines. Loading a sprite and making its pixels are separate steps: the texture
 * goes back to the file whenever its pixels are asked for after a release, so a file can fail long
 * after its sprite was loaded. Several tests change or delete files between those two steps.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "resource_store_fixture.hpp"

TEST_F(ResourceStoreTest, ABrokenPictureIsNoneWithAnError) {
  const std::string png = PngBytes(8, 8);
  // The truncated case is the first half of a valid PNG and the next is just its 8-byte signature,
  // so a correct beginning is not enough for a file to pass as a picture.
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
    // The second attempt must fail without another line: the store remembers that this file is
    // broken.
    EXPECT_FALSE(store.LoadSprite(path)) << path;
    EXPECT_EQ(capture->Count(FileOf(path), LogLevel::Error), 1u) << path;
    EXPECT_EQ(capture->lines().size(), 1u) << path;
  }
  // A broken side file costs only its settings.
  content.Write("Sprites/odd.png", png);
  content.Write("Sprites/odd.png.meta", "{\"pivot\": [0, 0");
  content.Write("Sprites/odd2.png", png);
  // Two separate faults, text where a pair of numbers belongs and a scale of zero, so two warnings
  // are expected below. The other side file does not parse at all and gives a single error. Both
  // pictures fall back to a centred pivot and 100 pixels per unit.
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

// A picture is read again each time its pixels are made: when its file has changed or gone
// since, it shows as transparent and one error line names the file and why, however often
// it is drawn.
TEST_F(ResourceStoreTest, APictureFileChangedOrGoneAfterStartIsLoggedOnceAndShowsTransparent) {
  // The first text names the file and selects the change made to it; the second must appear in the
  // error line.
  const std::pair<const char*, const char*> cases[] = {
      {"gone", "gone or cannot be read"},
      {"resized", "now 3 x 3 pixels, not 8 x 8"},
      {"garbage", "no longer a picture"},
  };
  for (auto& [how, says] : cases) {
    const std::string path = std::string("Later/") + how + ".png";
    content.Write(path, PngBytes(8, 8));
    auto sprite = store.LoadSprite(path);
    ASSERT_TRUE(sprite) << how;
    // 8 x 8 pixels at 4 bytes each make 256 bytes. This first decode succeeds, so the later
    // failure is due to the change alone.
    ASSERT_EQ(sprite->texture->pixels().size(), 8u * 8 * 4);
    sprite->texture->ReleasePixels();  // as the renderer does once it holds a copy
    if (std::string(how) == "gone") std::filesystem::remove(FileOf(path));
    if (std::string(how) == "resized") content.Write(path, PngBytes(3, 3));
    if (std::string(how) == "garbage") content.Write(path, "not a picture any more");
    capture->Clear();
    for (int draw = 0; draw < 3; ++draw) {
      // The release after each draw forces the next one to read the file again, so three failed
      // reads must still give one line. The buffer keeps the original 8 x 8 size, even when the
      // file now holds 3 x 3.
      EXPECT_EQ(sprite->texture->pixels(), std::vector<uint8_t>(8 * 8 * 4, 0)) << how;
      sprite->texture->ReleasePixels();
    }
    ASSERT_EQ(capture->lines().size(), 1u) << how;
    EXPECT_EQ(capture->Count(FileOf(path), LogLevel::Error), 1u) << how;
    EXPECT_EQ(capture->Count(says, LogLevel::Error), 1u) << how << ": " << capture->lines()[0].text;
  }
}

// A picture that outlives its store still decodes (transparent when its file is gone) and
// logs nothing.
TEST(ResourceStorePictures, APictureOutlivingItsStoreDecodesQuietly) {
  TempFolder folder;
  folder.Write("a.png", PngBytes(2, 2));
  engine::Log log;
  auto capture = std::make_shared<engine::CaptureLogSink>();
  log.AddSink(capture);
  engine::TestApp app;
  std::shared_ptr<engine::Sprite> sprite;
  {
    // The store ends with this block while the log lives on, so silence below means that nothing
    // was logged, not that nobody listened. The pixels are first asked for after both store and
    // file are gone.
    engine::ResourceStore store{folder.path(), log, app.app().templates()};
    sprite = store.LoadSprite("a.png");
  }
  ASSERT_TRUE(sprite);
  std::filesystem::remove(folder / "a.png");
  EXPECT_EQ(sprite->texture->pixels(), std::vector<uint8_t>(2 * 2 * 4, 0));
  EXPECT_TRUE(capture->lines().empty());
}

TEST_F(ResourceStoreTest, SoundLengthsComeFromTheirHeaders) {
  struct Case {
    const char* path;
    std::string bytes;
    double length;
    int channels, frequency;
  };
  // Lengths follow from the sizes passed in. Mono: 16000 bytes / (8000 samples x 2 bytes) = 1 s.
  // Stereo: 88200 / (44100 x 2 channels x 2 bytes) = 0.5 s. voice.ogg is built with 16000 but must
  // report 48000, and 72000 / 48000 = 1.5 s.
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
  // The malformed WAV and the MP3 both give a clip with zero length, but only the WAV is worth a
  // warning.
  EXPECT_EQ(capture->Count(FileOf("Sounds/unknown length.wav"), LogLevel::Warning), 1u);
  EXPECT_EQ(Problems(), 1u);
}

TEST_F(ResourceStoreTest, TemplatesAreAnsweredAndClonedByName) {
  auto& world = app.world();
  // Registered with the app, yet visible through the fixture's store, because that store was built
  // on the app's template registry.
  app.app().templates().Register("Reward inter popup", [](engine::World& w, engine::SceneObject* parent) -> engine::SceneObject& {
    auto& popup = w.CreateObject("Reward inter popup", parent);
    popup.CreateChild("Yes button");
    return popup;
  });
  EXPECT_TRUE(store.HasTemplate("Reward inter popup"));
  auto& host = world.CreateObject("Host");
  auto* first = store.InstantiateTemplate("Reward inter popup", &host);
  // Templates are not shared as loaded assets are: each call builds a new object, even with the
  // same name and parent.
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
  // The app has a store of its own, so the type is registered on that one before loading.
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
  // Makes the working directory a folder with matching files. A store that took its missing
  // content folder for a relative path would find them.
  std::filesystem::current_path(cwd.path());
  engine::TestApp app;
  auto& store = app.app().resources();
  store.RegisterRecordType<Config>("Config");
  EXPECT_FALSE(store.Load<Config>("ZuboAds config"));
  EXPECT_FALSE(store.LoadJson("ZuboAds config"));
  EXPECT_TRUE(store.LoadAll<Config>("Folder").empty());
  // The working directory belongs to the whole process, so later tests need it back. The checks
  // above use EXPECT, which does not leave the test early and skip this line.
  std::filesystem::current_path(previous);
}
