/*
 * Builds a small throwaway content folder under the system's temporary directory and deletes it
 * again on destruction. The constructor writes one picture and one sound, then the JSON records
 * that refer to them, so that each reference leads to a file. Tests then change single files
 * through the other methods, with paths relative to the root. The record methods add ".json"
 * themselves, while write_text and remove take the file name as it is.
 */
#include "content_fixture.hpp"

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <png.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The order carries over into GameManager's "themes" array, and tests pick entries by index: 5 is
// "Mystery".
constexpr std::array<const char*, 6> kThemes{"Food", "Animal", "Car", "Pop_It", "Dinosaur", "Mystery"};
// Also addressed by index in tests: 0 is "Button", 7 is "Camera".
constexpr std::array<const char*, 8> kSounds{"Button", "OpenEgg", "SpawnItem", "Wow",
                                             "Hooray", "ItemToCollection", "BGM", "Camera"};

// Writes 2 x 2 RGBA pixels, 2 * 2 * 4 = 16 bytes. The row stride of 0 lets libpng work it out from
// the width; a result of 0 means failure and ends the test with an exception.
void write_png(const fs::path& path) {
  std::array<png_byte, 2 * 2 * 4> pixels{};
  pixels.fill(200);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 2;
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) == 0) {
    throw std::runtime_error("cannot write test picture");
  }
}

// The length 44 is given because the header holds zero bytes, at which a plain C string would end.
// Its data size is 8, four samples of 2 bytes, and the RIFF size is 36 + 8 = 44 (0x2c). "data"
// sits in a literal of its own, since its first letters are hex digits that would otherwise join
// the escape before them.
void write_wav(const fs::path& path) {
  // 16-bit mono PCM, four silent samples.
  const std::string header("RIFF\x2c\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00"
                           "\x22\x56\x00\x00\x44\xac\x00\x00\x02\x00\x10\x00"
                           "data\x08\x00\x00\x00",
                           44);
  std::ofstream out(path, std::ios::binary);
  out << header << std::string(8, '\0');
}

}  // namespace

// The process id keeps test processes that run side by side apart. Within one process two living
// fixtures need different names, or the second would wipe the first one's folder.
ContentFixture::ContentFixture(const std::string& name)
    : root_(fs::temp_directory_path() / ("kiblo-content-" + name + "-" + std::to_string(getpid()))) {
  // A run that was killed may have left a folder under the same name and id.
  fs::remove_all(root_);
  fs::create_directories(root_);
  write_png(root_ / "pic.png");
  write_wav(root_ / "sound.wav");

  json themes = json::array();
  for (const char* theme : kThemes) {
    const std::string folder = std::string("_ItemsSO/") + theme + "/";
    // The additional braces around the egg shell make it an array that holds one object; with one
    // pair fewer it would be the object itself.
    write(folder + theme, {{"type", "Theme"},
                           {"category", 0},
                           {"themeIcon", "pic.png"},
                           {"eggShellSprites", {{{"eggWithRibbonSprites", "pic.png"}, {"eggWithoutRibbonSprites", "pic.png"}}}},
                           {"items", json::array()}});
    add_item(folder + theme + " toy");
    themes.push_back(folder + theme);
  }
  // Three masks are the least that a threshold of four taps allows.
  write("GameManager", {{"type", "GameManager"},
                        {"themes", themes},
                        {"eggCrackedMasks", {"pic.png", "pic.png", "pic.png"}},
                        {"collectionButtonSprite", {"pic.png", "pic.png"}},
                        {"lockSprite", {"pic.png", "pic.png", "pic.png"}}});
  write("EggController", {{"type", "EggController"}, {"clickNeedToBeak", 4}});
  json sounds = json::array();
  for (const char* sound : kSounds) sounds.push_back({{"name", sound}, {"clip", "sound.wav"}, {"loop", false}});
  write("AudioManager", {{"type", "AudioManager"}, {"sounds", sounds}});
  write("GameplayPanel", {{"type", "GameplayPanel"}, {"kibloSheets", {"Kiblo idle"}}, {"openEggSheets", "Burst"}});
  // One face anchor for each of the two frames; the counts must match.
  write("Kiblo idle", {{"type", "SpriteSheetSO"},
                       {"listSprites", {"pic.png", "pic.png"}},
                       {"faceAnchors", {{0.5, 0.6}, {0.5, 0.62}}}});
  write("Burst", {{"type", "SpriteSheetSO"}, {"listSprites", {"pic.png"}}});
}

// For "_ItemsSO/Food/Car" this writes Car.wav and Car.json in that folder and names the voice
// "Car". The folder is made first because write_wav does not create it.
void ContentFixture::add_item(const std::string& asset_path) const {
  const std::string voice = asset_path + ".wav";
  fs::create_directories((root_ / voice).parent_path());
  write_wav(root_ / voice);
  write(asset_path, {{"type", "Item"},
                     {"itemSprite", "pic.png"},
                     {"itemVoice", {{"name", fs::path(asset_path).filename().string()}, {"clip", voice}}}});
}

ContentFixture::~ContentFixture() {
  // With an error code remove_all reports failure instead of throwing, which a destructor must not
  // do.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

// A file that cannot be opened reads as empty text, on which json::parse throws.
json ContentFixture::read(const std::string& asset_path) const {
  std::ifstream in(root_ / (asset_path + ".json"));
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

void ContentFixture::write(const std::string& asset_path, const json& record) const {
  write_text(asset_path + ".json", record.dump(2));
}

// Creates the parent folders and replaces an existing file. Binary mode keeps the bytes as given,
// which the spoiled picture needs.
void ContentFixture::write_text(const std::string& path, const std::string& text) const {
  fs::create_directories((root_ / path).parent_path());
  std::ofstream out(root_ / path, std::ios::binary);
  out << text;
}

// A path that does not exist is no error here, so a mistyped name leaves the folder unchanged.
void ContentFixture::remove(const std::string& path) const { fs::remove(root_ / path); }
