#pragma once

#include <cstdint>
#include <string>

#include <cairo.h>

namespace kiblo::gen {

struct Rgb {
  double r = 0;
  double g = 0;
  double b = 0;
};

// Shapes and colour helpers shared by every painter, so that all pictures use the same
// outlines, highlights and lettering.
class DrawKit {
 public:
  static Rgb hex(std::uint32_t value);
  static Rgb mix(Rgb a, Rgb b, double t);
  static Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
  static Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }
  static void set(cairo_t* cr, Rgb c, double alpha = 1.0);

  static void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
  static void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);
  static void heart(cairo_t* cr, double cx, double cy, double size);
  static void circle(cairo_t* cr, double cx, double cy, double r);

  // Fills the current path with a top-lit vertical gradient and strokes it with a darker
  // outline: the look of every button and badge.
  static void glossy_fill(cairo_t* cr, Rgb base, double top, double bottom, double outline_width);
  // A soft white shine in the upper part of the box.
  static void shine(cairo_t* cr, double x, double y, double w, double h, double alpha);

  // Bold rounded lettering with a dark outline, centred on (cx, cy).
  static void label(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill, Rgb outline,
                    double outline_width);
};

}  // namespace kiblo::gen
