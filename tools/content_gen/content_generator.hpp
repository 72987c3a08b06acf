#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

#include "contact_sheet.hpp"
#include "emoji_renderer.hpp"
#include "record_writer.hpp"

namespace kiblo::gen {

// Makes the game's default content folder: every picture and record, the intro video's
// frames and the music's WAV (the script encodes those two), and the contact sheet.
class ContentGenerator {
 public:
  ContentGenerator(std::filesystem::path content, std::filesystem::path twemoji, std::filesystem::path work);

  void run();
  // Only the program's icons (AppIcon/): PNGs of every size and an SVG.
  void app_icons();

 private:
  using Draw = std::function<void(cairo_t*)>;
  std::string picture(const std::string& path, int width, int height, const Draw& draw, bool opaque = false);
  // A picture for the contact sheet only, kept out of the content folder.
  std::string scratch_picture(const std::string& name, int width, int height, const Draw& draw);

  void themes();
  void cracks();
  void kiblo();
  void effects();
  void ui();
  void screens();
  void video();
  void animations();
  void sounds();
  void settings();
  void scene_records();

  std::filesystem::path content_;
  std::filesystem::path work_;
  EmojiRenderer emoji_;
  RecordWriter records_;
  ContactSheet sheet_;

  std::vector<std::string> theme_paths_;
  std::vector<std::string> masks_;
  std::vector<std::string> backgrounds_;
  std::vector<std::string> intro_pictures_;
};

}  // namespace kiblo::gen
