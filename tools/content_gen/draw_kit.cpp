/*
 * Builds shapes and paints them through the caller's cairo context, keeping no state of its own.
 * The shape methods add a closed sub-path and paint nothing, so several can be gathered and filled
 * in one go. The painting methods work on whatever path is current and leave it empty, so a path
 * left over from earlier would be painted along with the next shape.
 */
#include "draw_kit.hpp"

#include <cmath>
#include <numbers>

namespace kiblo::gen {

// Reads 0xRRGGBB and ignores higher bits: 0xFF8000 gives r 1.0, g 128 / 255 and b 0.
Rgb DrawKit::hex(std::uint32_t value) {
  return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

// t is not clamped: 0 gives a, 1 gives b, and values beyond those can push a channel outside 0 to
// 1.
Rgb DrawKit::mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void DrawKit::set(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void DrawKit::rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  const double pi = std::numbers::pi;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void DrawKit::star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
  const double pi = std::numbers::pi;
  cairo_new_sub_path(cr);
  // Rounded tips read friendlier than sharp ones.
  for (int i = 0; i < points * 2; ++i) {
    // The quarter turn back puts the first outer tip straight up at rotation 0. With 5 points,
    // neighbouring vertices are 36 degrees apart.
    const double angle = rotation - pi / 2 + i * pi / points;
    const double r = (i % 2 == 0) ? outer : inner;
    const double x = cx + r * std::cos(angle);
    const double y = cy + r * std::sin(angle);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

void DrawKit::heart(cairo_t* cr, double cx, double cy, double size) {
  const double s = size / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.95);
  cairo_curve_to(cr, cx - s * 1.35, cy + s * 0.05, cx - s * 1.05, cy - s * 1.05, cx, cy - s * 0.45);
  cairo_curve_to(cr, cx + s * 1.05, cy - s * 1.05, cx + s * 1.35, cy + s * 0.05, cx, cy + s * 0.95);
  cairo_close_path(cr);
}

void DrawKit::circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
}

void DrawKit::glossy_fill(cairo_t* cr, Rgb base, double top, double bottom, double outline_width) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, top, 0, bottom);
  const Rgb high = lighter(base, 0.25);
  const Rgb low = darker(base, 0.12);
  cairo_pattern_add_color_stop_rgb(gradient, 0, high.r, high.g, high.b);
  cairo_pattern_add_color_stop_rgb(gradient, 1, low.r, low.g, low.b);
  cairo_set_source(cr, gradient);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(gradient);
  if (outline_width > 0) {
    set(cr, darker(base, 0.35));
    cairo_set_line_width(cr, outline_width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  // The fill and the stroke both preserve the path, so it is dropped here; otherwise it would join
  // the caller's next shape.
  cairo_new_path(cr);
}

void DrawKit::shine(cairo_t* cr, double x, double y, double w, double h, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  circle(cr, 0, 0, 1);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_fill(cr);
}

void DrawKit::label(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill, Rgb outline,
                    double outline_width) {
  cairo_save(cr);
  cairo_select_font_face(cr, "Comic Neue", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // Centres the inked box, not the text origin; the bearings are the offset from that origin to
  // the box's corner.
  cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
  cairo_text_path(cr, text.c_str());
  set(cr, outline);
  cairo_set_line_width(cr, outline_width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The inner half of this line is covered by the fill, so an outline_width of 6 shows about 3
  // around the letters.
  cairo_stroke_preserve(cr);
  set(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace kiblo::gen
