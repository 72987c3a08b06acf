#pragma once

#include <string>

#include <cairo.h>

namespace kiblo::gen {

// Pop-it fidget toys: a silicone shape in rainbow rows, full of round bubbles to press.
class PopItPainter {
 public:
  // `shape` is the item's name ("Heart pop", ...); draws into the square at (x, y).
  static void draw(cairo_t* cr, const std::string& shape, double x, double y, double size);

 private:
  static void shape_path(cairo_t* cr, const std::string& shape);
};

}  // namespace kiblo::gen
