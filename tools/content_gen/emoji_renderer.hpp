#pragma once

#include <filesystem>
#include <string>

#include <cairo.h>

namespace kiblo::gen {

// Draws Twemoji pictures from their SVG sources, sharp at any size.
class EmojiRenderer {
 public:
  explicit EmojiRenderer(std::filesystem::path svg_folder) : folder_(std::move(svg_folder)) {}

  // Draws the emoji `code` (its file name without ".svg") into the square at (x, y).
  void draw(cairo_t* cr, const std::string& code, double x, double y, double size) const;
  // The same, with a white sticker edge of `edge` pixels around the picture.
  void draw_sticker(cairo_t* cr, const std::string& code, double x, double y, double size, double edge) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace kiblo::gen
