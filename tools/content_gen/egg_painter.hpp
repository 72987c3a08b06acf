#pragma once

#include <cairo.h>

#include "catalogue.hpp"
#include "draw_kit.hpp"

namespace kiblo::gen {

// Egg shells and the crack masks laid over them. Every egg has the same outline, so one
// set of masks fits all of them.
class EggPainter {
 public:
  static constexpr int kWidth = 512;
  static constexpr int kHeight = 640;

  static void egg_path(cairo_t* cr, double inset = 0);
  static void shell(cairo_t* cr, Rgb base, Rgb pattern_colour, Pattern pattern, bool ribbon, Rgb ribbon_colour);
  // stage 0 draws nothing; each later stage adds to the crack of the one before.
  static void crack(cairo_t* cr, int stage);

 private:
  static void pattern_fill(cairo_t* cr, Rgb colour, Pattern pattern);
  static void ribbon(cairo_t* cr, Rgb colour);
};

}  // namespace kiblo::gen
