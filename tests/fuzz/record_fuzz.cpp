// A content record as the resource store reads it (engine::ResourceStore and RecordReader):
// any bytes in a record's file make the record (missing and wrong fields at their
// defaults, with warnings) or none, and lists keep their length.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/app.hpp"
#include "engine/host/fake_host.hpp"
#include "engine/store/record.hpp"
#include "engine/store/record_reader.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/time/clock.hpp"

namespace {

// Reads a field of every kind the game's records use, references to itself included.
struct Fuzzed : engine::Record {
  std::string s;
  int i = 0;
  float f = 0;
  bool b = false;
  engine::Color c;
  engine::Vec2 v2;
  engine::Vec3 v3;
  std::shared_ptr<engine::Sprite> sprite;
  std::shared_ptr<Fuzzed> self;
  std::vector<std::shared_ptr<Fuzzed>> others;
  std::vector<int> ints;
  std::vector<float> floats;
  std::vector<std::string> strings;
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  std::vector<int> nested;
  void Read(engine::RecordReader& r) override {
    s = r.GetString("s");
    i = r.GetInt("i");
    f = r.GetFloat("f");
    b = r.GetBool("b");
    c = r.GetColor("c");
    v2 = r.GetVec2("v2");
    v3 = r.GetVec3("v3");
    sprite = r.GetSprite("sprite");
    self = r.GetRecord<Fuzzed>("self");
    others = r.GetRecordList<Fuzzed>("others");
    ints = r.GetIntList("ints");
    floats = r.GetFloatList("floats");
    strings = r.GetStringList("strings");
    sprites = r.GetSpriteList("sprites");
    auto inner = r.GetObject("obj");
    i += inner.GetInt("i");
    nested = r.GetObjectList("objects", [](engine::RecordReader& e) { return e.GetInt("i"); });
    auto* list = r.json().contains("objects") && r.json()["objects"].is_array() ? &r.json()["objects"] : nullptr;
    if (list && nested.size() != list->size()) __builtin_trap();
  }
};

struct Content {
  std::filesystem::path dir = [] {
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto d = base / ("kiblo-record-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "data");
    // A second record and a picture for references to point at.
    std::ofstream(d / "other.json") << R"({"type": "Fuzzed", "s": "other", "self": "r"})";
    static const unsigned char kPng[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
        0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
        0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    std::ofstream(d / "a.png", std::ios::binary).write(reinterpret_cast<const char*>(kPng), sizeof kPng);
    return d;
  }();
  engine::ManualClock clock;
  engine::FakeHost host{dir / "data"};
  engine::App app{clock, host, engine::AppOptions{dir, "preferences.json", {}}};
  Content() { app.resources().RegisterRecordType<Fuzzed>("Fuzzed"); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Content content;
  auto& store = content.app.resources();
  // Records may refer to each other in a cycle, which the store allows and keeps for the
  // whole run; the two records there are let go of each other before the next input.
  for (const char* path : {"r", "other"}) {
    if (auto record = store.Load<Fuzzed>(path)) {
      record->self.reset();
      record->others.clear();
    }
  }
  store.Clear();
  std::ofstream(content.dir / "r.json", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (auto record = store.Load<Fuzzed>("r")) {
    if (record->name() != "r") __builtin_trap();
  }
  store.LoadJson("r");
  return 0;
}
