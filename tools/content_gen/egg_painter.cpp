/*
 * Paints a patterned egg, an optional ribbon with a bow, and the cracks that spread over the
 * shell, all in one fixed coordinate space set by the constants below. The shell is built from
 * back to front: shadow, base colour, pattern, shading, highlight, outline and then ribbon. The
 * same egg outline serves as fill, stroke and clip, which keeps pattern, band and cracks inside
 * the shell. Cracks are a separate call that paints over whatever is already there, so they belong
 * after the shell.
 */
#include "egg_painter.hpp"

#include <cmath>
#include <numbers>
#include <vector>

#include "random.hpp"

namespace kiblo::gen {

namespace {

// Centre and radii of the egg. They put its top at y = 332 - 288 = 44 and its bottom at y = 620;
// the fixed numbers in the painting code are fitted to this size.
constexpr double kCx = 256;
constexpr double kCy = 332;
constexpr double kRx = 212;
constexpr double kRy = 288;
constexpr double pi = std::numbers::pi;

// The ribbon band's centre line: it sags a little, as a band around a round egg would.
double band_y(double x, double offset) {
  // u runs from -1 to 1 across the egg, so the sag is 26 in the middle and 0 at the sides: with
  // offset 0, y is 398 at x = 256 and 372 at x = 44.
  const double u = (x - kCx) / kRx;
  return kCy + 40 + offset + 26 * (1 - u * u);
}

}  // namespace

// Traces an ellipse in 240 straight steps and replaces any current path. The inset shortens both
// radii, giving a smaller egg on the same centre.
void EggPainter::egg_path(cairo_t* cr, double inset) {
  constexpr int kSteps = 240;
  cairo_new_path(cr);
  for (int i = 0; i <= kSteps; ++i) {
    const double t = 2 * pi * i / kSteps;
    const double v = -std::cos(t);  // -1 at the top, 1 at the bottom
    // The factor makes the lower half wider than the upper: 1 at mid-height, above 1 below it and
    // under 1 above it.
    const double x = kCx + (kRx - inset) * std::sin(t) * (1 + 0.13 * v);
    const double y = kCy + (kRy - inset) * v;
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

// Covers an area larger than the egg, so the caller must clip to the shell first. Each case
// gathers its shapes into one path and paints them with a single fill or stroke.
void EggPainter::pattern_fill(cairo_t* cr, Rgb colour, Pattern pattern) {
  DrawKit::set(cr, colour);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  switch (pattern) {
    case Pattern::Dots:
      for (int row = 0; row < 9; ++row) {
        for (int col = -1; col < 7; ++col) {
          // Odd rows shift by 46, half the column spacing, so the dots are staggered. Starting at
          // column -1 fills the gap that shift would leave on the left.
          DrawKit::circle(cr, col * 92 + (row % 2) * 46 + 20, row * 80 + 10, 25);
        }
      }
      cairo_fill(cr);
      break;
    case Pattern::Stripes:
      cairo_set_line_width(cr, 34);
      for (int i = 0; i < 6; ++i) {
        const double y = 90 + i * 105;
        cairo_move_to(cr, -20, y + 30);
        // The control points lie 40 above the ends, which bows the stripe upwards: its middle
        // passes through y while its ends sit at y + 30.
        cairo_curve_to(cr, 150, y - 10, 360, y - 10, 532, y + 30);
      }
      cairo_stroke(cr);
      break;
    case Pattern::Zigzag:
      cairo_set_line_width(cr, 22);
      for (int i = 0; i < 6; ++i) {
        const double y = 70 + i * 110;
        for (int k = 0; k <= 14; ++k) {
          const double x = -20 + k * 40;
          const double yy = y + ((k % 2) != 0 ? 28 : -28);
          if (k == 0) {
            cairo_move_to(cr, x, yy);
          } else {
            cairo_line_to(cr, x, yy);
          }
        }
      }
      cairo_stroke(cr);
      break;
    case Pattern::Stars:
      for (int row = 0; row < 8; ++row) {
        for (int col = -1; col < 6; ++col) {
          // The remainder cycles the tilt through -0.2, 0 and 0.2 radians. For row 0, column -1 it
          // is negative, giving -0.4, but that star lies left of x = 0.
          DrawKit::star(cr, col * 110 + (row % 2) * 55 + 40, row * 90 + 20, 34, 15, 5, 0.2 * ((row + col) % 3 - 1));
        }
      }
      cairo_fill(cr);
      break;
    case Pattern::Hearts:
      for (int row = 0; row < 8; ++row) {
        for (int col = -1; col < 6; ++col) DrawKit::heart(cr, col * 105 + (row % 2) * 52 + 40, row * 92 + 30, 50);
      }
      cairo_fill(cr);
      break;
    case Pattern::Waves:
      cairo_set_line_width(cr, 24);
      for (int i = 0; i < 7; ++i) {
        const double y = 60 + i * 95;
        for (int k = 0; k <= 60; ++k) {
          const double x = -10 + k * 9;
          const double yy = y + 22 * std::sin(x / 40.0);
          if (k == 0) {
            cairo_move_to(cr, x, yy);
          } else {
            cairo_line_to(cr, x, yy);
          }
        }
      }
      cairo_stroke(cr);
      break;
  }
}

void EggPainter::ribbon(cairo_t* cr, Rgb colour) {
  const Rgb dark = DrawKit::darker(colour, 0.3);
  // The band, clipped to the shell.
  cairo_save(cr);
  egg_path(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  // With an empty path the first cairo_line_to acts as a move, so no separate start point is
  // needed. The top edge runs left to right and the bottom edge back, closing into one band.
  for (int x = 0; x <= kWidth; x += 8) cairo_line_to(cr, x, band_y(x, -34));
  for (int x = kWidth; x >= 0; x -= 8) cairo_line_to(cr, x, band_y(x, 34));
  cairo_close_path(cr);
  DrawKit::glossy_fill(cr, colour, kCy, kCy + 140, 0);
  DrawKit::set(cr, dark, 0.55);
  cairo_set_line_width(cr, 5);
  for (const double edge : {-30.0, 30.0}) {
    for (int x = 0; x <= kWidth; x += 8) cairo_line_to(cr, x, band_y(x, edge));
    cairo_stroke(cr);
  }
  DrawKit::set(cr, {1, 1, 1}, 0.35);
  cairo_set_line_width(cr, 6);
  for (int x = 0; x <= kWidth; x += 8) cairo_line_to(cr, x, band_y(x, -16));
  cairo_stroke(cr);
  // Ends the clip to the shell, so the bow is drawn unclipped.
  cairo_restore(cr);

  // The bow in front, at the middle of the band.
  const double bx = kCx;
  const double by = band_y(kCx, 0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Tails come first, then loops, then the knot, so each layer hides the ends of the one beneath.
  // side mirrors the shape around bx.
  for (const double side : {-1.0, 1.0}) {
    // tail
    cairo_move_to(cr, bx + side * 8, by + 6);
    cairo_line_to(cr, bx + side * 62, by + 112);
    cairo_line_to(cr, bx + side * 38, by + 100);
    cairo_line_to(cr, bx + side * 30, by + 124);
    cairo_line_to(cr, bx - side * 6, by + 14);
    cairo_close_path(cr);
    DrawKit::glossy_fill(cr, colour, by, by + 124, 6);
  }
  for (const double side : {-1.0, 1.0}) {
    // loop
    cairo_move_to(cr, bx, by);
    cairo_curve_to(cr, bx + side * 40, by - 100, bx + side * 130, by - 70, bx + side * 118, by - 10);
    cairo_curve_to(cr, bx + side * 110, by + 50, bx + side * 40, by + 40, bx, by);
    cairo_close_path(cr);
    DrawKit::glossy_fill(cr, colour, by - 90, by + 45, 6);
    // inner fold
    cairo_move_to(cr, bx + side * 18, by - 4);
    cairo_curve_to(cr, bx + side * 50, by - 52, bx + side * 88, by - 44, bx + side * 92, by - 16);
    DrawKit::set(cr, dark, 0.6);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  }
  DrawKit::rounded_rect(cr, bx - 24, by - 26, 48, 50, 16);
  DrawKit::glossy_fill(cr, DrawKit::lighter(colour, 0.1), by - 26, by + 24, 6);
  DrawKit::shine(cr, bx - 14, by - 20, 18, 10, 0.6);
}

void EggPainter::shell(cairo_t* cr, Rgb base, Rgb pattern_colour, Pattern pattern, bool with_ribbon, Rgb ribbon_colour) {
  // Soft contact shadow under the egg.
  cairo_save(cr);
  cairo_translate(cr, kCx, 616);
  cairo_scale(cr, 170, 18);
  DrawKit::circle(cr, 0, 0, 1);
  // The scale is undone before filling; the ellipse already in the path keeps its shape, 170 by 18
  // around y = 616, and shows just below the egg.
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
  cairo_fill(cr);

  egg_path(cr);
  DrawKit::set(cr, base);
  // The path must survive this fill because the clip below uses it.
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  pattern_fill(cr, pattern_colour, pattern);
  // Roundness: light from the upper left, shade towards the lower right rim.
  cairo_pattern_t* shade = cairo_pattern_create_radial(kCx - 70, kCy - 120, 40, kCx - 20, kCy - 20, 330);
  cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.30);
  cairo_pattern_add_color_stop_rgba(shade, 0.45, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(shade, 0.8, 0, 0, 0, 0.06);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.24);
  cairo_set_source(cr, shade);
  // Paints the whole clipped area. Past the outer circle the gradient keeps its last stop, so the
  // far rim stays at the darkest shade.
  cairo_paint(cr);
  cairo_pattern_destroy(shade);
  cairo_restore(cr);
  // Glossy highlight.
  cairo_save(cr);
  cairo_translate(cr, kCx - 92, kCy - 168);
  cairo_rotate(cr, -0.45);
  cairo_scale(cr, 46, 78);
  DrawKit::circle(cr, 0, 0, 1);
  cairo_restore(cr);
  // Set up after the restore, so these are egg coordinates, not the tilted ellipse's: the gloss
  // fades from y = 82 to nothing at y = 242.
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, kCy - 250, 0, kCy - 90);
  cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.75);
  cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.0);
  cairo_set_source(cr, gloss);
  cairo_fill(cr);
  cairo_pattern_destroy(gloss);

  egg_path(cr, 0);
  DrawKit::set(cr, DrawKit::darker(base, 0.38));
  cairo_set_line_width(cr, 9);
  // Drawn once the clip is gone, so the full width shows, half of it outside the edge, and it
  // covers the pattern's cut ends.
  cairo_stroke(cr);

  if (with_ribbon) ribbon(cr, ribbon_colour);
}

// Stage 0 or less draws nothing, and stages above 4 look like 4. The whole main line is computed
// whatever the stage, so the number of random draws does not depend on it.
void EggPainter::crack(cairo_t* cr, int stage) {
  if (stage <= 0) return;
  // One crack that grows: a zigzag across the middle with branches and, at the end,
  // chips of shell.
  Random random(7);
  std::vector<std::pair<double, double>> main_line;
  double y = kCy - 30;
  for (int i = -6; i <= 6; ++i) {
    // Odd steps go up and even ones down. The test is against 0 because i % 2 is -1 for negative
    // odd i.
    main_line.emplace_back(kCx + i * 38, y + ((i % 2) != 0 ? -26 : 22) + random.between(-8, 8));
    y += random.between(-6, 6);
  }
  const int centre = 6;
  // Points taken on each side of the centre, at most 6 as the line has 13. Stage 2 uses indices 3
  // to 9, so the branches below start on a part already drawn.
  const int reach = stage == 1 ? 1 : stage == 2 ? 3 : stage == 3 ? 5 : 6;

  cairo_save(cr);
  egg_path(cr, 6);
  cairo_clip(cr);
  auto stroke_path = [&](const std::vector<std::pair<double, double>>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i == 0) {
        cairo_move_to(cr, points[i].first, points[i].second);
      } else {
        cairo_line_to(cr, points[i].first, points[i].second);
      }
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.65);
    cairo_set_line_width(cr, 15);
    // The wide pale line stays visible as a rim 3.5 wide on each side of the dark one. The path is
    // kept for that second stroke, which then clears it for the next call.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 0.22, 0.13, 0.10, 0.92);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  };
  std::vector<std::pair<double, double>> segment(main_line.begin() + centre - reach,
                                                 main_line.begin() + centre + reach + 1);
  stroke_path(segment);
  if (stage >= 2) {
    stroke_path({main_line[centre + 1], {main_line[centre + 1].first + 22, main_line[centre + 1].second - 60},
                 {main_line[centre + 1].first + 8, main_line[centre + 1].second - 100}});
  }
  if (stage >= 3) {
    stroke_path({main_line[centre - 3], {main_line[centre - 3].first - 14, main_line[centre - 3].second + 62},
                 {main_line[centre - 3].first + 12, main_line[centre - 3].second + 110}});
    stroke_path({main_line[centre + 4], {main_line[centre + 4].first + 30, main_line[centre + 4].second + 50}});
  }
  if (stage >= 4) {
    stroke_path({main_line[centre - 1], {main_line[centre - 1].first - 30, main_line[centre - 1].second - 70},
                 {main_line[centre - 1].first - 10, main_line[centre - 1].second - 130}});
    // A chip of shell has fallen out: a dark hole along the crack.
    cairo_move_to(cr, main_line[centre].first - 20, main_line[centre].second - 8);
    cairo_line_to(cr, main_line[centre + 1].first + 6, main_line[centre + 1].second - 4);
    cairo_line_to(cr, main_line[centre + 1].first - 8, main_line[centre + 1].second + 30);
    cairo_line_to(cr, main_line[centre].first - 24, main_line[centre].second + 22);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.16, 0.09, 0.07, 0.95);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace kiblo::gen
