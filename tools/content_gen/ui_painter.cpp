/*
 * Draws buttons, icons, dialogs, album parts, particles and the logo as vector shapes sized from
 * the width and height passed in, with some fixed pixel margins. A shape is built as a path on the
 * context, then filled or stroked, which empties the path for the next one; later layers cover
 * earlier ones, so the order of calls matters. Buttons share button_body and then get a glyph or
 * an emoji on top, while connection_dialog builds on popup_frame and that on panel. Nothing is
 * stored between calls, but colour, line width and caps stay set on the context afterwards.
 */
#include "ui_painter.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kiblo::gen {

namespace {

constexpr double pi = std::numbers::pi;
const Rgb kWhite{1, 1, 1};
const Rgb kInk = DrawKit::hex(0x3B2C4A);

// Only builds the path; the caller paints it. The tip points left, and a direction of -1 mirrors
// it to the right. cairo_restore brings back the matrix but leaves the path in place.
void arrow(cairo_t* cr, double cx, double cy, double s, double direction) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, direction, 1);
  cairo_move_to(cr, -0.42 * s, 0);
  cairo_line_to(cr, 0.05 * s, -0.40 * s);
  cairo_line_to(cr, 0.05 * s, -0.16 * s);
  cairo_line_to(cr, 0.40 * s, -0.16 * s);
  cairo_line_to(cr, 0.40 * s, 0.16 * s);
  cairo_line_to(cr, 0.05 * s, 0.16 * s);
  cairo_line_to(cr, 0.05 * s, 0.40 * s);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// Every glyph is filled white with a thin dark edge and a soft drop, so it reads on any
// button colour.
void finish_glyph(cairo_t* cr, Rgb colour) {
  // A fill empties the path, so a copy is kept to paint it twice. The copy holds user coordinates,
  // which is why appending it under the shifted matrix moves the shadow down by 5. The copy
  // belongs to this function and has to be destroyed.
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_save(cr);
  cairo_translate(cr, 0, 5);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
  DrawKit::set(cr, colour);
  cairo_fill(cr);
}

// The counterpart of finish_glyph for glyphs made of open lines. It strokes the current path
// twice, shadow first, and leaves round caps and joins set on the context.
void stroke_glyph(cairo_t* cr, Rgb colour, double width) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, width);
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_save(cr);
  cairo_translate(cr, 0, 5);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
  DrawKit::set(cr, colour);
  cairo_stroke(cr);
}

void button_body(cairo_t* cr, double x, double y, double w, double h, double r, Rgb colour) {
  // Base (the button's thickness), face, shine.
  DrawKit::rounded_rect(cr, x, y + h * 0.06, w, h * 0.94, r);
  // The base ends at y + h and the face at y + 0.92 h, so a darker rim of 0.08 h shows below. With
  // h = 100 that is 8 pixels.
  DrawKit::set(cr, DrawKit::darker(colour, 0.35));
  cairo_fill(cr);
  DrawKit::rounded_rect(cr, x, y, w, h * 0.92, r);
  DrawKit::glossy_fill(cr, colour, y, y + h * 0.92, 0);
  // A light line just inside the face; the radius shrinks by the same 3 pixels to keep the corners
  // parallel.
  DrawKit::rounded_rect(cr, x + 3, y + 3, w - 6, h * 0.92 - 6, r - 3);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  DrawKit::shine(cr, x + w * 0.18, y + h * 0.07, w * 0.42, h * 0.2, 0.35);
}

}  // namespace

void UiPainter::icon(cairo_t* cr, Icon kind, double cx, double cy, double s, Rgb colour) {
  // Drops any path the caller left behind, which would otherwise be painted as part of the glyph.
  cairo_new_path(cr);
  switch (kind) {
    case Icon::Play:
      cairo_move_to(cr, cx - 0.28 * s, cy - 0.38 * s);
      cairo_line_to(cr, cx + 0.40 * s, cy);
      cairo_line_to(cr, cx - 0.28 * s, cy + 0.38 * s);
      cairo_close_path(cr);
      // Stroking with round joins in the glyph's own colour rounds the corners and widens the
      // triangle by 0.06 s on each side. The path is preserved because finish_glyph still needs
      // it.
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_width(cr, 0.12 * s);
      DrawKit::set(cr, colour);
      cairo_stroke_preserve(cr);
      finish_glyph(cr, colour);
      break;
    // Both kinds share one picture, as Close and Refuse do further down.
    case Icon::Back:
    case Icon::Previous:
      arrow(cr, cx, cy, s, 1);
      finish_glyph(cr, colour);
      break;
    case Icon::Next:
      arrow(cr, cx, cy, s, -1);
      finish_glyph(cr, colour);
      break;
    case Icon::Close:
    case Icon::Refuse:
      cairo_move_to(cr, cx - 0.28 * s, cy - 0.28 * s);
      cairo_line_to(cr, cx + 0.28 * s, cy + 0.28 * s);
      cairo_move_to(cr, cx + 0.28 * s, cy - 0.28 * s);
      cairo_line_to(cr, cx - 0.28 * s, cy + 0.28 * s);
      stroke_glyph(cr, colour, 0.17 * s);
      break;
    case Icon::Accept:
      cairo_move_to(cr, cx - 0.32 * s, cy + 0.02 * s);
      cairo_line_to(cr, cx - 0.08 * s, cy + 0.26 * s);
      cairo_line_to(cr, cx + 0.34 * s, cy - 0.24 * s);
      stroke_glyph(cr, colour, 0.17 * s);
      break;
    case Icon::TryAgain:
      // Runs clockwise over 306 degrees and leaves a gap at the top. It is stroked before the
      // arrowhead is built, because the head is filled and must not share its path.
      cairo_arc(cr, cx, cy, 0.3 * s, -0.35 * pi, 1.35 * pi);
      stroke_glyph(cr, colour, 0.13 * s);
      // The arrowhead covers the arc's starting point, about (0.14 s, -0.27 s) from the centre,
      // and points right.
      cairo_move_to(cr, cx + 0.10 * s, cy - 0.48 * s);
      cairo_line_to(cr, cx + 0.36 * s, cy - 0.30 * s);
      cairo_line_to(cr, cx + 0.08 * s, cy - 0.12 * s);
      cairo_close_path(cr);
      finish_glyph(cr, colour);
      break;
    case Icon::Album:
      DrawKit::rounded_rect(cr, cx - 0.34 * s, cy - 0.36 * s, 0.68 * s, 0.72 * s, 0.08 * s);
      finish_glyph(cr, colour);
      DrawKit::star(cr, cx + 0.02 * s, cy, 0.2 * s, 0.09 * s, 5, 0);
      DrawKit::set(cr, DrawKit::hex(0xFFC83D));
      cairo_fill(cr);
      // A darker strip along the left edge, the spine of the album.
      cairo_rectangle(cr, cx - 0.30 * s, cy - 0.36 * s, 0.07 * s, 0.72 * s);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.15);
      cairo_fill(cr);
      break;
    case Icon::Face:
    case Icon::Shutter:
      // A camera with a smile on its lens.
      DrawKit::rounded_rect(cr, cx - 0.40 * s, cy - 0.24 * s, 0.80 * s, 0.56 * s, 0.1 * s);
      // Overlaps the camera body by 0.04 s and is painted in the same call, so both parts get one
      // common shadow.
      DrawKit::rounded_rect(cr, cx - 0.16 * s, cy - 0.36 * s, 0.32 * s, 0.16 * s, 0.05 * s);
      finish_glyph(cr, colour);
      DrawKit::circle(cr, cx, cy + 0.04 * s, 0.2 * s);
      DrawKit::set(cr, kInk);
      cairo_fill(cr);
      if (kind == Icon::Face) {
        // Angles grow clockwise on the screen, so 0.15 pi to 0.85 pi is the lower part of the
        // circle and curves like a smile.
        cairo_arc(cr, cx, cy + 0.04 * s, 0.1 * s, 0.15 * pi, 0.85 * pi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 0.035 * s);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // The eyes use the white set for the smile.
        DrawKit::circle(cr, cx - 0.07 * s, cy - 0.02 * s, 0.025 * s);
        DrawKit::circle(cr, cx + 0.07 * s, cy - 0.02 * s, 0.025 * s);
        cairo_fill(cr);
      } else {
        DrawKit::circle(cr, cx - 0.06 * s, cy - 0.03 * s, 0.05 * s);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_fill(cr);
      }
      break;
    case Icon::Download:
      // The stem, the arrowhead and the tray line are separate parts of one path. Stroking them
      // together keeps the shadow of one part from falling on another.
      cairo_move_to(cr, cx, cy - 0.36 * s);
      cairo_line_to(cr, cx, cy + 0.12 * s);
      cairo_move_to(cr, cx - 0.2 * s, cy - 0.06 * s);
      cairo_line_to(cr, cx, cy + 0.14 * s);
      cairo_line_to(cr, cx + 0.2 * s, cy - 0.06 * s);
      cairo_move_to(cr, cx - 0.32 * s, cy + 0.34 * s);
      cairo_line_to(cr, cx + 0.32 * s, cy + 0.34 * s);
      stroke_glyph(cr, colour, 0.12 * s);
      break;
  }
}

// The body is 0.88 of the size, with a radius of half that. The ring and icon are centred on the
// face, not on the whole button: for size 200 the face spans 12 to about 174, so the ring sits at
// y = 94 and the icon at 92.
void UiPainter::round_button(cairo_t* cr, double size, Rgb colour, Icon kind) {
  const double m = size * 0.06;
  button_body(cr, m, m, size - 2 * m, size - 2 * m, (size - 2 * m) / 2, colour);
  DrawKit::circle(cr, size / 2, size / 2 - size * 0.02, size / 2 - m);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.0);
  cairo_new_path(cr);
  // White ring: makes every round button read as one family.
  cairo_arc(cr, size / 2, size * 0.47, size / 2 - m - size * 0.02, 0, 2 * pi);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, size * 0.035);
  cairo_stroke(cr);
  icon(cr, kind, size / 2, size * 0.46, size * 0.52, kWhite);
}

void UiPainter::pill_button(cairo_t* cr, double w, double h, Rgb colour, Icon kind) {
  const double m = h * 0.06;
  button_body(cr, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2, colour);
  // A ring 0.05 h inside the face. The height uses the face's 0.92 share: with h = 100 the face
  // spans 6 to about 87 and the ring 11 to about 82.
  DrawKit::rounded_rect(cr, m + h * 0.05, m + h * 0.05, w - 2 * m - h * 0.1, (h - 2 * m) * 0.92 - h * 0.1,
                        (h - 2 * m) / 2 - h * 0.05);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, h * 0.035);
  cairo_stroke(cr);
  icon(cr, kind, w / 2, h * 0.46, h * 0.6, kWhite);
}

void UiPainter::padlock(cairo_t* cr, double size, bool open) {
  const double s = size;
  const Rgb gold = DrawKit::hex(0xFFC107);
  // Shackle.
  cairo_save(cr);
  if (open) {
    // Opening lifts the leg ends from 0.52 s to 0.44 s, above the top of the body at 0.46 s, and
    // moves the shackle sideways.
    cairo_translate(cr, s * 0.16, -s * 0.08);
  }
  cairo_new_path(cr);
  cairo_arc(cr, s * 0.5, s * 0.40, s * 0.2, pi, 2 * pi);
  cairo_line_to(cr, s * 0.70, s * 0.52);
  // The left leg needs its own start, since the arc ran from left to right and went on into the
  // right leg. When closed, both ends disappear under the body drawn later.
  cairo_move_to(cr, s * 0.30, s * 0.40);
  cairo_line_to(cr, s * 0.30, s * 0.52);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  DrawKit::set(cr, DrawKit::hex(0x8A6D3B));
  cairo_set_line_width(cr, s * 0.12);
  // A wide dark stroke, then a narrower light one on the same path, leaves a dark edge of 0.025 s
  // on each side.
  cairo_stroke_preserve(cr);
  DrawKit::set(cr, DrawKit::hex(0xD7DCE3));
  cairo_set_line_width(cr, s * 0.07);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Body.
  DrawKit::rounded_rect(cr, s * 0.17, s * 0.46, s * 0.66, s * 0.46, s * 0.1);
  DrawKit::glossy_fill(cr, gold, s * 0.46, s * 0.92, s * 0.035);
  DrawKit::shine(cr, s * 0.26, s * 0.5, s * 0.3, s * 0.1, 0.5);
  // Keyhole.
  DrawKit::circle(cr, s * 0.5, s * 0.64, s * 0.06);
  cairo_move_to(cr, s * 0.47, s * 0.66);
  cairo_line_to(cr, s * 0.53, s * 0.66);
  cairo_line_to(cr, s * 0.55, s * 0.80);
  cairo_line_to(cr, s * 0.45, s * 0.80);
  cairo_close_path(cr);
  DrawKit::set(cr, DrawKit::hex(0x6D4C1D));
  cairo_fill(cr);
}

void UiPainter::lock_badge(cairo_t* cr, double size) {
  DrawKit::circle(cr, size / 2, size / 2, size * 0.46);
  DrawKit::glossy_fill(cr, DrawKit::hex(0x7E57C2), size * 0.04, size * 0.96, size * 0.03);
  cairo_save(cr);
  // padlock draws from the origin, so the context is moved instead. At 0.6 of the size, an offset
  // of 0.2 centres it across the badge.
  cairo_translate(cr, size * 0.2, size * 0.16);
  padlock(cr, size * 0.6, false);
  cairo_restore(cr);
}

void UiPainter::album_book(cairo_t* cr, double s, bool full, const EmojiRenderer& emoji) {
  const Rgb cover = DrawKit::hex(0x42A5F5);
  // Pages peeking out.
  DrawKit::rounded_rect(cr, s * 0.2, s * 0.16, s * 0.66, s * 0.74, s * 0.06);
  DrawKit::set(cr, DrawKit::hex(0xFFF8E7));
  cairo_fill_preserve(cr);
  DrawKit::set(cr, DrawKit::hex(0x8D7A5A));
  cairo_set_line_width(cr, s * 0.02);
  cairo_stroke(cr);
  if (full) {
    // Drawn after the pages and before the cover, whose top edge at 0.2 s hides the lower parts,
    // so the pictures seem to stick out of the book.
    emoji.draw(cr, "1f984", s * 0.44, s * 0.0, s * 0.36);
    emoji.draw(cr, "1f355", s * 0.16, s * 0.02, s * 0.3);
  }
  // Cover.
  DrawKit::rounded_rect(cr, s * 0.12, s * 0.2, s * 0.68, s * 0.74, s * 0.07);
  DrawKit::glossy_fill(cr, cover, s * 0.2, s * 0.94, s * 0.03);
  cairo_rectangle(cr, s * 0.12, s * 0.2, s * 0.1, s * 0.74);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.16);
  cairo_fill(cr);
  DrawKit::star(cr, s * 0.5, s * 0.56, s * 0.2, s * 0.09, 5, 0);
  DrawKit::glossy_fill(cr, full ? DrawKit::hex(0xFFD23F) : DrawKit::hex(0xBBDEFB), s * 0.36, s * 0.76, s * 0.02);
  if (full) {
    // Three small stars around the book, given as centre and radius in fractions of s; only a full
    // album gets them.
    for (const auto& [x, y, r] : std::array<std::array<double, 3>, 3>{{{0.86, 0.3, 0.07}, {0.9, 0.6, 0.05}, {0.08, 0.5, 0.05}}}) {
      DrawKit::star(cr, s * x, s * y, s * r, s * r * 0.45, 4, 0);
      DrawKit::set(cr, DrawKit::hex(0xFFD23F));
      cairo_fill(cr);
    }
  }
}

void UiPainter::category_button(cairo_t* cr, double w, double h, Rgb colour, const std::string& emoji_code,
                                const EmojiRenderer& emoji) {
  const double m = h * 0.05;
  button_body(cr, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2, colour);
  // This local hides the icon method inside the function. The emoji is centred at 0.44 h, a little
  // above the middle of the face: with h = 100 it spans 12 to 76.
  const double icon = h * 0.64;
  emoji.draw_sticker(cr, emoji_code, w / 2 - icon / 2, h * 0.44 - icon / 2, icon, h * 0.03);
}

void UiPainter::panel(cairo_t* cr, double w, double h, Rgb fill, Rgb border, double radius) {
  const double m = 14;
  // The shadow is as large as the panel and 10 lower, so the panel gives up those 10 pixels of
  // height to stay inside the margin. The border is 16 wide and reaches 8 outwards, which also
  // fits in the margin of 14.
  DrawKit::rounded_rect(cr, m, m + 10, w - 2 * m, h - 2 * m - 10, radius);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
  cairo_fill(cr);
  DrawKit::rounded_rect(cr, m, m, w - 2 * m, h - 2 * m - 10, radius);
  DrawKit::set(cr, fill);
  cairo_fill_preserve(cr);
  DrawKit::set(cr, border);
  cairo_set_line_width(cr, 16);
  cairo_stroke(cr);
  // A dashed seam 22 inside the panel's edge. The height loses 54: twice 22, plus the 10 kept for
  // the shadow. The radius passed in should be above 18.
  DrawKit::rounded_rect(cr, m + 22, m + 22, w - 2 * m - 44, h - 2 * m - 54, radius - 18);
  DrawKit::set(cr, DrawKit::mix(fill, border, 0.25));
  cairo_set_line_width(cr, 4);
  cairo_set_dash(cr, std::array<double, 2>{18, 14}.data(), 2, 0);
  cairo_stroke(cr);
  // The dash pattern stays on the context, so without this reset the strokes that
  // connection_dialog makes later would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
}

void UiPainter::popup_frame(cairo_t* cr, double w, double h, Rgb header) {
  panel(cr, w, h, DrawKit::hex(0xFFFBF0), header, 60);
  // Ribbon banner across the top for the title.
  const double bw = w * 0.62;
  const double bh = 110;
  const double bx = (w - bw) / 2;
  // Starts at y = 0, above the panel's edge at 14, so the banner overlaps the border. It takes
  // 0.62 of the width: for w = 1000 it runs from 190 to 810.
  DrawKit::rounded_rect(cr, bx, 0, bw, bh, 50);
  DrawKit::glossy_fill(cr, header, 0, bh, 8);
  DrawKit::shine(cr, bx + 40, 10, bw * 0.5, 26, 0.35);
}

void UiPainter::connection_dialog(cairo_t* cr, double w, double h) {
  popup_frame(cr, w, h, DrawKit::hex(0x4FC3F7));
  // A sleepy cloud with a wifi sign: no connection.
  const double cx = w / 2;
  const double cy = h * 0.55;
  // Offsets and radii are in pixels, so the cloud keeps its size whatever the dialog measures;
  // only its centre moves.
  for (const auto& [dx, dy, r] : std::array<std::array<double, 3>, 4>{{{-110, 30, 80}, {0, -20, 110}, {110, 30, 80}, {0, 50, 90}}}) {
    DrawKit::circle(cr, cx + dx, cy + dy, r);
  }
  DrawKit::set(cr, DrawKit::hex(0xE3F2FD));
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 3; ++i) {
    // Radii 40, 80 and 120 over the upper quarter of a circle. Each arc is stroked by itself,
    // because cairo_arc would otherwise join it to the end of the one before.
    cairo_arc(cr, cx, cy + 60, 40.0 + i * 40, 1.25 * pi, 1.75 * pi);
    DrawKit::set(cr, DrawKit::hex(0x90A4AE));
    cairo_set_line_width(cr, 22);
    cairo_stroke(cr);
  }
  DrawKit::circle(cr, cx, cy + 60, 16);
  DrawKit::set(cr, DrawKit::hex(0x90A4AE));
  cairo_fill(cr);
  // Red slash.
  cairo_move_to(cr, cx - 110, cy - 70);
  cairo_line_to(cr, cx + 110, cy + 90);
  DrawKit::set(cr, DrawKit::hex(0xEF5350));
  cairo_set_line_width(cr, 24);
  cairo_stroke(cr);
}

void UiPainter::album_cell(cairo_t* cr, double s) {
  DrawKit::rounded_rect(cr, s * 0.05, s * 0.07, s * 0.9, s * 0.9, s * 0.16);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
  cairo_fill(cr);
  // The same shape 0.03 s higher than the shadow, which therefore shows along the bottom.
  DrawKit::rounded_rect(cr, s * 0.05, s * 0.04, s * 0.9, s * 0.9, s * 0.16);
  cairo_pattern_t* fill = cairo_pattern_create_radial(s * 0.5, s * 0.45, s * 0.1, s * 0.5, s * 0.5, s * 0.6);
  cairo_pattern_add_color_stop_rgb(fill, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(fill, 1, 0.93, 0.96, 1.0);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  DrawKit::set(cr, DrawKit::hex(0xB3D4F5));
  cairo_set_line_width(cr, s * 0.025);
  cairo_stroke(cr);
}

void UiPainter::separator_line(cairo_t* cr, double w, double h) {
  DrawKit::rounded_rect(cr, 0, 0, w, h, h / 2);
  // Alpha rises over the first tenth and falls over the last, so the ends melt away. At w = 800
  // each fade is 80 pixels long.
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(gradient, 0, 0.55, 0.75, 0.95, 0.0);
  cairo_pattern_add_color_stop_rgba(gradient, 0.1, 0.55, 0.75, 0.95, 0.9);
  cairo_pattern_add_color_stop_rgba(gradient, 0.9, 0.55, 0.75, 0.95, 0.9);
  cairo_pattern_add_color_stop_rgba(gradient, 1, 0.55, 0.75, 0.95, 0.0);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);
}

void UiPainter::theme_badge(cairo_t* cr, double s, Rgb colour) {
  // The darker base lies 0.04 s lower than the face and shows as a rim below it.
  DrawKit::rounded_rect(cr, s * 0.04, s * 0.07, s * 0.92, s * 0.9, s * 0.24);
  DrawKit::set(cr, DrawKit::darker(colour, 0.3));
  cairo_fill(cr);
  DrawKit::rounded_rect(cr, s * 0.04, s * 0.03, s * 0.92, s * 0.9, s * 0.24);
  DrawKit::glossy_fill(cr, colour, s * 0.03, s * 0.93, 0);
  DrawKit::rounded_rect(cr, s * 0.08, s * 0.07, s * 0.84, s * 0.82, s * 0.2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_set_line_width(cr, s * 0.025);
  cairo_stroke(cr);
  // Sunburst behind the picture.
  cairo_save(cr);
  DrawKit::rounded_rect(cr, s * 0.08, s * 0.07, s * 0.84, s * 0.82, s * 0.2);
  // A clip can only be narrowed, never widened, so it sits between save and restore; otherwise
  // later drawing would stay cut to this badge.
  cairo_clip(cr);
  for (int i = 0; i < 12; ++i) {
    const double a = 2 * pi * i / 12;
    cairo_move_to(cr, s * 0.5, s * 0.48);
    // Each wedge covers 15 of its 30 degrees, giving equal light and plain stripes. The radius s
    // reaches well past the corners, and the clip trims the rest.
    cairo_arc(cr, s * 0.5, s * 0.48, s, a, a + pi / 12);
    cairo_close_path(cr);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.14);
  cairo_fill(cr);
  cairo_restore(cr);
}

void UiPainter::dim(cairo_t* cr, double w, double h, double radius) {
  DrawKit::rounded_rect(cr, 0, 0, w, h, radius);
  cairo_set_source_rgba(cr, 0.08, 0.05, 0.15, 0.55);
  cairo_fill(cr);
}

void UiPainter::star_particle(cairo_t* cr, double s, Rgb colour) {
  DrawKit::star(cr, s / 2, s * 0.53, s * 0.46, s * 0.21, 5, 0);
  DrawKit::glossy_fill(cr, colour, s * 0.05, s * 0.95, s * 0.03);
  DrawKit::shine(cr, s * 0.36, s * 0.34, s * 0.16, s * 0.1, 0.7);
}

void UiPainter::sparkle_particle(cairo_t* cr, double s) {
  // The glow fades to alpha 0 at half the size, so painting the whole surface leaves no visible
  // square around the sparkle.
  cairo_pattern_t* glow = cairo_pattern_create_radial(s / 2, s / 2, 0, s / 2, s / 2, s / 2);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.85, 0.9);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 0.6, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  DrawKit::star(cr, s / 2, s / 2, s * 0.48, s * 0.08, 4, 0);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
}

void UiPainter::confetti(cairo_t* cr, double w, double h, int kind, Rgb colour) {
  // Any number is accepted: 4 gives the disc like 1, and a negative remainder falls to the default
  // ribbon.
  switch (kind % 3) {
    case 0:
      DrawKit::rounded_rect(cr, w * 0.2, h * 0.05, w * 0.6, h * 0.9, w * 0.12);
      break;
    case 1:
      DrawKit::circle(cr, w / 2, h / 2, w * 0.38);
      break;
    default:
      // The ribbon is an open curve, so it is stroked and returns early; the shared fill below
      // would paint the area it encloses.
      cairo_move_to(cr, w * 0.3, h * 0.1);
      cairo_curve_to(cr, w * 0.9, h * 0.3, w * 0.1, h * 0.6, w * 0.7, h * 0.9);
      DrawKit::set(cr, colour);
      cairo_set_line_width(cr, w * 0.22);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      return;
  }
  DrawKit::glossy_fill(cr, colour, 0, h, 0);
}

void UiPainter::ad_close_cross(cairo_t* cr, double s) {
  DrawKit::circle(cr, s / 2, s / 2, s * 0.44);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.15, 0.7);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, s * 0.05);
  cairo_stroke(cr);
  icon(cr, Icon::Close, s / 2, s / 2, s * 0.6, kWhite);
}

void UiPainter::ad_close_plate(cairo_t* cr, double w, double h) {
  // Inset by 2 on each side, with a radius of half the remaining height, which makes a pill.
  DrawKit::rounded_rect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.15, 0.6);
  cairo_fill(cr);
}

void UiPainter::end_card_frame(cairo_t* cr, double w, double h) {
  const double b = 28;
  // A stroke is centred on its path, so insetting by half the width makes the 28 pixel border
  // touch the edges exactly. The middle is left unpainted.
  DrawKit::rounded_rect(cr, b / 2, b / 2, w - b, h - b, 48);
  cairo_set_line_width(cr, b);
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 1.0, 0.55, 0.35);
  cairo_pattern_add_color_stop_rgb(gradient, 0.5, 1.0, 0.82, 0.25);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 0.35, 0.75, 1.0);
  cairo_set_source(cr, gradient);
  cairo_stroke(cr);
  cairo_pattern_destroy(gradient);
  // The thin line covers 29 to 35 from the edge, just inside the coloured border.
  DrawKit::rounded_rect(cr, b + 4, b + 4, w - 2 * b - 8, h - 2 * b - 8, 30);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

void UiPainter::logo(cairo_t* cr, double w, double h) {
  // One colour for each letter, looked up by its index, so a longer word needs more entries here.
  const std::array<std::uint32_t, 5> colours{0xFF5A5F, 0xFF9F1C, 0xFFD23F, 0x5BD96A, 0x3DA5FF};
  const std::string word = "Kiblo";
  cairo_select_font_face(cr, "Comic Neue", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  const double size = h * 0.52;
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, word.c_str(), &ext);
  // Starts half the word's measured width left of the centre. The loop then moves on by each
  // letter's own advance, measured at the same size that label gets.
  double x = w / 2 - ext.x_advance / 2;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const std::string letter(1, word[i]);
    cairo_text_extents_t le;
    cairo_text_extents(cr, letter.c_str(), &le);
    cairo_save(cr);
    // Moves the origin to the middle of the letter's width, so the tilt turns it in place. Even
    // letters lean left and odd ones right.
    cairo_translate(cr, x + le.x_advance / 2, h * 0.46);
    cairo_rotate(cr, (i % 2 == 0 ? -0.06 : 0.06));
    DrawKit::label(cr, letter, 0, 0, size, DrawKit::hex(colours[i]), DrawKit::hex(0x3B2C4A), size * 0.14);
    cairo_restore(cr);
    x += le.x_advance;
  }
  DrawKit::label(cr, "Surprise Eggs", w / 2, h * 0.84, h * 0.22, kWhite, DrawKit::hex(0x3B2C4A), h * 0.05);
}

}  // namespace kiblo::gen
