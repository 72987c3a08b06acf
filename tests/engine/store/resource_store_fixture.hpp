/*
 * Supplies the resource store tests with a content folder on disk, record types to read from it
 * and a store over it. The fixture's constructor writes the files and registers the types, so a
 * test body can load at once or add files of its own. Loading a record runs its Read, which takes
 * fields from a RecordReader by name and resolves references to other assets in the same folder.
 * Log lines go to a capturing sink, where tests count them.
 */
#pragma once
#include <gtest/gtest.h>

#include "content_fixture.hpp"
#include "engine/log/log.hpp"
#include "engine/log/log_sinks.hpp"
#include "engine/store/record_reader.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/testing/test_app.hpp"
#include "temp_folder.hpp"

// Record classes shaped like the game's, and a content folder that uses them.

using engine::AudioClip;
using engine::Color;
using engine::LogLevel;
using engine::RecordReader;
using engine::Sprite;
using engine::Vec2;
using engine::Vec3;

struct SoundEntry {
  std::string name;
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  bool loop = false;
};

class Item : public engine::Record {
 public:
  std::shared_ptr<Sprite> itemSprite;
  SoundEntry itemSound;
  void Read(RecordReader& r) override {
    itemSprite = r.GetSprite("itemSprite");
    auto sound = r.GetObject("itemSound");
    // The braces fill SoundEntry in declaration order, so reordering its members means reordering
    // this list. The fallback volume of 1 repeats the member's own default.
    itemSound = {sound.GetString("name"), sound.GetAudio("clip"), sound.GetFloat("volume", 1), sound.GetBool("loop")};
  }
};

class Theme : public engine::Record {
 public:
  struct Shell {
    std::shared_ptr<Sprite> withRibbon, withoutRibbon;
  };
  // -1 lets a test tell an absent category from a real 0, which Themes/Animal uses.
  int category = -1;
  std::shared_ptr<Sprite> themeIcon;
  std::vector<Shell> eggShellSprites;
  std::vector<std::shared_ptr<Item>> items;
  std::vector<std::shared_ptr<Sprite>> masks;
  std::vector<std::string> tags;
  std::vector<int> counts;
  Color tint;
  Vec2 size;
  Vec3 offset;
  bool locked = false;
  std::shared_ptr<engine::VideoClip> intro;
  std::shared_ptr<Theme> next;
  void Read(RecordReader& r) override {
    category = r.GetInt("category", -1);
    themeIcon = r.GetSprite("themeIcon");
    // The callback runs with a reader for one list element, and its JSON keys differ from the
    // member names.
    eggShellSprites = r.GetObjectList("eggShellSprites", [](RecordReader& e) {
      return Shell{e.GetSprite("eggWithRibbonSprites"), e.GetSprite("eggWithoutRibbonSprites")};
    });
    items = r.GetRecordList<Item>("items");
    masks = r.GetSpriteList("masks");
    tags = r.GetStringList("tags");
    counts = r.GetIntList("counts");
    tint = r.GetColor("tint");
    // An unusual fallback, so a test can see that this default was used and not the one of Vec2.
    size = r.GetVec2("size", {7, 7});
    offset = r.GetVec3("offset");
    locked = r.GetBool("locked");
    intro = r.GetVideo("intro");
    next = r.GetRecord<Theme>("next");
  }
  // Drops the links to other records. Themes joined in a ring through next hold each other's
  // counts above zero, so they could not be freed until these links are cut. Pictures and clips
  // lead to no record and can stay.
  void ReleaseReferences() override {
    items.clear();
    next.reset();
  }
};

class Config : public engine::Record {
 public:
  bool enableLog = false;
  std::string apiKey;
  void Read(RecordReader& r) override {
    enableLog = r.GetBool("enableLog");
    apiKey = r.GetString("apiKey");
  }
};

// A content folder written by the test, and a store over it.
class ResourceStoreTest : public ::testing::Test {
 protected:
  ResourceStoreTest() {
    log.AddSink(capture);
    content.Write("Sprites/egg.png", PngBytes(4, 2));
    // Settings for a picture live beside it, under its full file name plus ".meta".
    content.Write("Sprites/egg.png.meta", R"({"pivot": [0, 0.25], "pixelsPerUnit": 50})");
    content.Write("Sprites/shell a.png", PngBytes(2, 2));
    content.Write("Sprites/shell b.png", PngBytes(3, 1));
    content.Write("Sounds/pop.wav", WavBytes(1, 8000, 16, 16000, false));
    content.Write("Videos/intro.mp4", "not really a video");
    content.Write("_ItemsSO/Food/Ice cream.json", R"({
      "type": "Item", "itemSprite": "Sprites/egg.png",
      "itemSound": {"name": "pop", "clip": "Sounds/pop.wav", "volume": 0.5, "loop": true}
    })");
    // Holds awkward values on purpose: an item that does not exist, a null among the masks, a
    // whole number written as 2.0 and an offset with two numbers for three axes.
    content.Write("Themes/Food.json", R"({
      "type": "Theme", "category": 1, "themeIcon": "Sprites/egg.png",
      "eggShellSprites": [{"eggWithRibbonSprites": "Sprites/shell a.png", "eggWithoutRibbonSprites": "Sprites/shell b.png"}],
      "items": ["_ItemsSO/Food/Ice cream", "_ItemsSO/Food/Gone"],
      "masks": [null, "Sprites/shell a.png", ""],
      "tags": ["a b", "c"], "counts": [1, 2.0, -3],
      "tint": [1, 0.5, 0.25, 0.75], "size": [3, 4], "offset": [1, 2], "locked": true,
      "intro": "Videos/intro.mp4", "next": "Themes/Animal"
    })");
    content.Write("Themes/Animal.json", R"({"type": "Theme", "category": 0})");
    content.Write("Admob config ios.json", R"({"type": "Config", "enableLog": true, "apiKey": "k"})");
    store.RegisterRecordType<Item>("Item");
    store.RegisterRecordType<Theme>("Theme");
    store.RegisterRecordType<Config>("Config");
  }

  // Counts since the last Clear of the sink, or since the start of the test.
  size_t Problems() const {
    return capture->Count("", LogLevel::Warning) + capture->Count("", LogLevel::Error);
  }
  std::string FileOf(const std::string& path) const { return (content.path() / path).string(); }

  // Order matters: the store's initialiser uses content, log and app, so they must be declared
  // before it. Destruction runs in reverse, so the store goes first.
  TempFolder content;
  engine::Log log;
  std::shared_ptr<engine::CaptureLogSink> capture = std::make_shared<engine::CaptureLogSink>();
  engine::TestApp app;  // for the template registry
  engine::ResourceStore store{content.path(), log, app.app().templates()};
};
