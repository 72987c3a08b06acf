#pragma once

#include <cairo.h>

namespace kiblo::gen {

// The program's icon: Kiblo cheering on a sky-blue rounded tile, drawn in a kSize square
// (scale the context for other sizes; it is vector drawing, sharp at each size).
class IconPainter {
 public:
  static constexpr int kSize = 512;
  static void draw(cairo_t* cr);
};

}  // namespace kiblo::gen
