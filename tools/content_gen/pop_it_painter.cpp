/*
 * Draws a pop-it toy: a named outline with a rim, rainbow bands and a grid of domed bubbles. One
 * function builds the outline as a path in a 512-unit box, and the drawing function calls it again
 * whenever it needs the outline, because filling, stroking and clipping each use the path up. The
 * same outline therefore serves as shadow, rim, clip and test for where bubbles fit. Everything is
 * laid out in the 512 box and scaled once to the requested size.
 */
#include "pop_it_painter.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "draw_kit.hpp"

namespace kiblo::gen {

namespace {

constexpr double pi = std::numbers::pi;

// Places the corners on a circle about (256, 262). A rotation of -pi / 2 puts the first corner at
// the top, as the triangle needs; 0 puts it at the right.
void polygon(cairo_t* cr, int sides, double r, double rotation) {
  for (int i = 0; i < sides; ++i) {
    const double a = rotation + 2 * pi * i / sides;
    const double x = 256 + r * std::cos(a);
    const double y = 262 + r * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

}  // namespace

// Replaces the current path with the outline and paints nothing. The name must match exactly, and
// an unknown one throws. Parts may overlap freely, provided they are wound in the same direction.
void PopItPainter::shape_path(cairo_t* cr, const std::string& shape) {
  cairo_new_path(cr);
  if (shape == "Heart pop") {
    DrawKit::heart(cr, 256, 270, 440);
  } else if (shape == "Star pop") {
    DrawKit::star(cr, 256, 272, 250, 120, 5, 0);
  } else if (shape == "Circle pop") {
    DrawKit::circle(cr, 256, 256, 220);
  } else if (shape == "Square pop") {
    DrawKit::rounded_rect(cr, 46, 46, 420, 420, 70);
  } else if (shape == "Triangle pop") {
    polygon(cr, 3, 250, -pi / 2);
  } else if (shape == "Hexagon pop") {
    polygon(cr, 6, 232, 0);
  } else if (shape == "Flower pop") {
    for (int i = 0; i < 6; ++i) {
      const double a = 2 * pi * i / 6;
      DrawKit::circle(cr, 256 + 128 * std::cos(a), 256 + 128 * std::sin(a), 100);
    }
    DrawKit::circle(cr, 256, 256, 130);
  } else if (shape == "Cloud pop") {
    DrawKit::circle(cr, 170, 300, 110);
    DrawKit::circle(cr, 270, 220, 140);
    DrawKit::circle(cr, 370, 300, 100);
    DrawKit::rounded_rect(cr, 60, 280, 400, 130, 60);
  } else if (shape == "Cat pop") {
    DrawKit::circle(cr, 256, 290, 200);
    for (const double side : {-1.0, 1.0}) {
      // Both ears wound the same way as the head, so they join it.
      const double tip = side < 0 ? 170 : 40;
      // The two offsets swap sides to keep the order of corners clockwise: the left ear runs (66,
      // 200), (86, 30), (216, 110), the right one (446, 200), (296, 110), (426, 30).
      const double inner = side < 0 ? 40 : 170;
      cairo_move_to(cr, 256 + side * 190, 200);
      cairo_line_to(cr, 256 + side * tip, side < 0 ? 30 : 110);
      cairo_line_to(cr, 256 + side * inner, side < 0 ? 110 : 30);
      cairo_close_path(cr);
    }
  } else if (shape == "Diamond pop") {
    cairo_move_to(cr, 256, 28);
    cairo_line_to(cr, 470, 256);
    cairo_line_to(cr, 256, 484);
    cairo_line_to(cr, 42, 256);
    cairo_close_path(cr);
  } else if (shape == "Butterfly pop") {
    for (const double side : {-1.0, 1.0}) {
      cairo_save(cr);
      cairo_translate(cr, 256 + side * 108, 180);
      cairo_scale(cr, 128, 136);
      DrawKit::circle(cr, 0, 0, 1);
      // Undoing the scale leaves the ellipse in place, since cairo transforms points as they are
      // added to the path.
      cairo_restore(cr);
      cairo_save(cr);
      cairo_translate(cr, 256 + side * 92, 360);
      cairo_scale(cr, 95, 100);
      DrawKit::circle(cr, 0, 0, 1);
      cairo_restore(cr);
    }
    DrawKit::rounded_rect(cr, 216, 80, 80, 390, 40);
  } else if (shape == "Paw pop") {
    cairo_save(cr);
    cairo_translate(cr, 256, 330);
    cairo_scale(cr, 150, 130);
    DrawKit::circle(cr, 0, 0, 1);
    cairo_restore(cr);
    const std::array<std::array<double, 2>, 4> toes{{{110, 170}, {200, 100}, {312, 100}, {402, 170}}};
    for (const auto& toe : toes) DrawKit::circle(cr, toe[0], toe[1], 66);
  } else {
    throw std::runtime_error("no pop-it shape for " + shape);
  }
  // With the winding rule overlapping parts merge; the even-odd rule would leave holes where two
  // of them meet. The rule stays set on the context, so the fills, the clip and the hit tests that
  // follow use it.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void PopItPainter::draw(cairo_t* cr, const std::string& shape, double x, double y, double size) {
  static const std::array<std::uint32_t, 8> kRainbow{0xFF5A5F, 0xFF9F1C, 0xFFD23F, 0x9BE15D,
                                                     0x3FD0C9, 0x3DA5FF, 0xA66BFF, 0xFF7EC8};
  constexpr double kPitch = 62;
  constexpr double kRadius = 23;
  constexpr double kTop = 8;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // From here on lengths are in 512ths of `size`: at size 256 the bubble pitch of 62 covers 31
  // units of the caller's space.
  cairo_scale(cr, size / 512, size / 512);

  // Drop shadow.
  cairo_save(cr);
  cairo_translate(cr, 6, 12);
  shape_path(cr, shape);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
  cairo_fill(cr);
  cairo_restore(cr);

  // Rim of the silicone shape: the outer half of a wide stroke, the fill covers the rest
  // (and the seams where the shape's parts overlap).
  shape_path(cr, shape);
  // Round joins keep the wide stroke from growing long spikes at sharp corners such as the star's.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 0.25, 0.18, 0.35, 0.95);
  cairo_set_line_width(cr, 30);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_set_line_width(cr, 18);
  cairo_stroke(cr);

  // Rainbow rows, as the real toys have.
  shape_path(cr, shape);
  cairo_save(cr);
  cairo_clip(cr);
  // One band per row of bubbles.
  for (int row = 0; row < 8; ++row) {
    DrawKit::set(cr, DrawKit::hex(kRainbow[static_cast<std::size_t>(row)]));
    // The first band also takes the 8 units above the grid, so it covers 0 to 70, and the next
    // starts at 70. The last starts at 442 and runs past the box, where the clip cuts it off, so
    // no strip at the bottom stays unpainted.
    cairo_rectangle(cr, 0, row == 0 ? 0 : kTop + row * kPitch, 512, row == 7 ? 512 : kPitch + (row == 0 ? kTop : 0));
    cairo_fill(cr);
  }
  // Bubbles on a grid, wherever a whole bubble fits inside the shape.
  for (int row = 0; row < 8; ++row) {
    const double by = kTop + kPitch / 2 + row * kPitch;
    const Rgb colour = DrawKit::hex(kRainbow[static_cast<std::size_t>(row)]);
    for (int col = -1; col < 10; ++col) {
      // Odd rows shift by half a pitch, so bubbles sit between those of the row above. Columns
      // start at -1 and run past the right side; the test below drops those that do not fit.
      const double bx = 28 + col * kPitch + ((row % 2) != 0 ? kPitch / 2 : 0);
      // Rebuilt for each candidate, because drawing the previous bubble replaced the path.
      shape_path(cr, shape);
      bool inside = true;
      for (int k = 0; k < 8 && inside; ++k) {
        const double a = 2 * pi * k / 8;
        // Tests eight points at radius 29, just beyond the dark base ring, which is 26 wide and
        // set 2 lower and so reaches 28. In "Square pop", whose top edge is at y 46, row 0 is
        // centred at y 39 and gets no bubbles.
        inside = cairo_in_fill(cr, bx + (kRadius + 6) * std::cos(a), by + (kRadius + 6) * std::sin(a)) != 0;
      }
      inside = inside && cairo_in_fill(cr, bx, by) != 0;
      // Clears the outline before the dome is drawn; otherwise the circle would join it and the
      // fill would flood the whole shape.
      cairo_new_path(cr);
      if (!inside) continue;
      // The dome: darker ring at the base, light on its upper left.
      DrawKit::circle(cr, bx, by + 2, kRadius + 3);
      DrawKit::set(cr, DrawKit::darker(colour, 0.22));
      cairo_fill(cr);
      DrawKit::circle(cr, bx, by, kRadius);
      cairo_pattern_t* dome = cairo_pattern_create_radial(bx - 9, by - 10, 2, bx, by, kRadius);
      const Rgb top = DrawKit::lighter(colour, 0.55);
      cairo_pattern_add_color_stop_rgb(dome, 0, top.r, top.g, top.b);
      cairo_pattern_add_color_stop_rgb(dome, 0.75, colour.r, colour.g, colour.b);
      const Rgb rim = DrawKit::darker(colour, 0.08);
      cairo_pattern_add_color_stop_rgb(dome, 1, rim.r, rim.g, rim.b);
      cairo_set_source(cr, dome);
      cairo_fill(cr);
      cairo_pattern_destroy(dome);
    }
  }
  cairo_restore(cr);
  cairo_restore(cr);
}

}  // namespace kiblo::gen
