/*
 * Paints full-screen scenes, intro video frames and small effect pictures with cairo. A scene is
 * built back to front: background covers the whole canvas with sky, hills and props, then the
 * caption, egg, Kiblo and emoji go on top, so background has to come first. Layouts use fixed
 * pixel coordinates, 1920 x 1080 for scenes and a smaller box for the effects, which are placed
 * elsewhere by moving and scaling the context. No state is kept between calls: random details come
 * from fixed seeds, and methods that change the matrix restore it before they return.
 */
#include "scene_painter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "egg_painter.hpp"
#include "kiblo_painter.hpp"
#include "random.hpp"

namespace kiblo::gen {

namespace {

constexpr double pi = std::numbers::pi;
// The fixed coordinates below assume this canvas, so changing these two values alone does not
// rescale the pictures.
constexpr double kW = 1920;
constexpr double kH = 1080;

// Eases from 0 to 1 with an overshoot: the value climbs to about 1.1 near t = 0.58 and settles
// back to 1. Callers clamp t first, because the cubic runs far away outside 0 to 1.
double ease_out_back(double t) {
  const double c1 = 1.70158;
  const double c3 = c1 + 1;
  return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}

double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

}  // namespace

void ScenePainter::sky(cairo_t* cr, Rgb top, Rgb bottom) {
  // The gradient spans the full height and cairo_paint ignores paths, so this hides whatever was
  // drawn before. The context holds its own reference to the pattern, which is why it can be
  // destroyed right after painting.
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, kH);
  cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, gradient);
  cairo_paint(cr);
  cairo_pattern_destroy(gradient);
}

void ScenePainter::cloud(cairo_t* cr, double x, double y, double s, double alpha) {
  // Each entry is a puff's offset and radius in units of s. The five circles share one path and
  // one fill, since separate fills would show denser patches where they overlap at an alpha below
  // 1.
  for (const auto& [dx, dy, r] : std::array<std::array<double, 3>, 5>{
           {{-0.9, 0.15, 0.45}, {-0.35, -0.25, 0.62}, {0.35, -0.15, 0.55}, {0.9, 0.15, 0.42}, {0, 0.2, 0.5}}}) {
    DrawKit::circle(cr, x + dx * s, y + dy * s, r * s);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_fill(cr);
}

void ScenePainter::sun(cairo_t* cr, double x, double y, double r) {
  // The outer stop has alpha 0 and cairo extends it outwards, so painting the whole canvas leaves
  // the sky beyond 2.6 r unchanged. With r = 95 the glow ends 247 pixels from the centre.
  cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, r * 0.8, x, y, r * 2.6);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.55);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.6, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  // Twelve rays 30 degrees apart, from 1.2 r to 1.6 r, which leaves a gap around the disc.
  for (int i = 0; i < 12; ++i) {
    const double a = 2 * pi * i / 12;
    cairo_move_to(cr, x + std::cos(a) * r * 1.2, y + std::sin(a) * r * 1.2);
    cairo_line_to(cr, x + std::cos(a) * r * 1.6, y + std::sin(a) * r * 1.6);
  }
  cairo_set_source_rgba(cr, 1, 0.84, 0.25, 0.9);
  cairo_set_line_width(cr, r * 0.16);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  DrawKit::circle(cr, x, y, r);
  DrawKit::set(cr, DrawKit::hex(0xFFD54F));
  cairo_fill(cr);
  DrawKit::circle(cr, x - r * 0.25, y - r * 0.25, r * 0.45);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
  cairo_fill(cr);
}

void ScenePainter::hill(cairo_t* cr, double base, double amplitude, double phase, double wavelength, Rgb colour) {
  cairo_move_to(cr, 0, kH);
  // y grows downwards, so crests lie at base - amplitude. The step of 16 divides 1920 evenly,
  // which puts the last point on the right edge and lets the side drop straight to the corner. A
  // full wave is 2 pi * wavelength wide, about 1634 pixels for 260.
  for (int x = 0; x <= static_cast<int>(kW); x += 16) {
    cairo_line_to(cr, x, base - amplitude * std::sin(x / wavelength + phase));
  }
  cairo_line_to(cr, kW, kH);
  cairo_close_path(cr);
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, base - amplitude, 0, kH);
  const Rgb low = DrawKit::darker(colour, 0.12);
  cairo_pattern_add_color_stop_rgb(gradient, 0, colour.r, colour.g, colour.b);
  cairo_pattern_add_color_stop_rgb(gradient, 1, low.r, low.g, low.b);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);
}

void ScenePainter::background(cairo_t* cr, Backdrop backdrop) const {
  // The seed depends on the backdrop alone, so the meadow's flowers stay in place from one video
  // frame to the next instead of flickering.
  Random random(static_cast<std::uint64_t>(backdrop) + 11);
  switch (backdrop) {
    case Backdrop::Meadow: {
      sky(cr, DrawKit::hex(0x6EC6FF), DrawKit::hex(0xDDF3FF));
      sun(cr, 1660, 190, 95);
      cloud(cr, 330, 200, 110, 0.95);
      cloud(cr, 1120, 140, 80, 0.9);
      cloud(cr, 760, 330, 60, 0.8);
      hill(cr, 800, 60, 0.5, 260, DrawKit::hex(0x9CDB6B));
      hill(cr, 880, 45, 2.0, 200, DrawKit::hex(0x7CC84F));
      hill(cr, 990, 25, 1.0, 160, DrawKit::hex(0x5DB43C));
      const std::array<std::uint32_t, 4> petals{0xFF6B8B, 0xFFFFFF, 0xFFD23F, 0xB388FF};
      for (int i = 0; i < 46; ++i) {
        const double x = random.between(20, kW - 20);
        const double y = random.between(900, 1060);
        const Rgb petal = DrawKit::hex(petals[static_cast<std::size_t>(i % 4)]);
        // Petals of radius 7 sit 9 from the middle, so a flower reaches 16 pixels out. The
        // position ranges above leave at least that much room to the left, right and bottom edges.
        for (int k = 0; k < 5; ++k) {
          const double a = 2 * pi * k / 5;
          DrawKit::circle(cr, x + 9 * std::cos(a), y + 9 * std::sin(a), 7);
        }
        DrawKit::set(cr, petal);
        cairo_fill(cr);
        DrawKit::circle(cr, x, y, 5);
        DrawKit::set(cr, DrawKit::hex(0xFFB300));
        cairo_fill(cr);
      }
      break;
    }
    case Backdrop::CandyHills: {
      sky(cr, DrawKit::hex(0xC9A7FF), DrawKit::hex(0xFFE1F0));
      for (int i = 0; i < 40; ++i) {
        DrawKit::star(cr, random.between(0, kW), random.between(30, 560), random.between(8, 16), 4, 4, 0);
      }
      // The 40 stars are still one path here, so a single fill paints them, before the clouds that
      // may cover some.
      cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
      cairo_fill(cr);
      cloud(cr, 420, 230, 95, 0.85);
      cloud(cr, 1460, 180, 115, 0.85);
      hill(cr, 790, 70, 1.3, 230, DrawKit::hex(0xFFB3D1));
      hill(cr, 890, 50, 0.2, 190, DrawKit::hex(0xA8E6CF));
      hill(cr, 1000, 30, 2.4, 150, DrawKit::hex(0xFFD3A5));
      // Lollipops on the far hill.
      for (const auto& [x, h] : std::array<std::array<double, 2>, 4>{{{150, 230}, {560, 180}, {1380, 200}, {1780, 240}}}) {
        // Repeats the curve of the first hill (amplitude 70, wavelength 230, phase 1.3), so change
        // both together. The constants add up to 810, which sinks the foot 20 below the hill's
        // edge. At x = 150 the sine is about 0.93 and the foot stands near y = 745.
        const double base = 800 - 70 * std::sin(x / 230 + 1.3) + 10;
        cairo_rectangle(cr, x - 7, base - h, 14, h);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        DrawKit::circle(cr, x, base - h, 62);
        DrawKit::set(cr, DrawKit::hex(0xFF6FA5));
        cairo_fill(cr);
        // An open ring of 288 degrees. The fill before it emptied the path, so no line leads into
        // the arc.
        cairo_arc(cr, x, base - h, 38, 0, 1.6 * pi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
      }
      break;
    }
    case Backdrop::Beach: {
      sky(cr, DrawKit::hex(0x4FC3F7), DrawKit::hex(0xFFF1C9));
      sun(cr, 260, 200, 90);
      cloud(cr, 1000, 170, 90, 0.9);
      cloud(cr, 1620, 280, 70, 0.85);
      cairo_rectangle(cr, 0, 700, kW, 220);
      cairo_pattern_t* sea = cairo_pattern_create_linear(0, 700, 0, 920);
      cairo_pattern_add_color_stop_rgb(sea, 0, 0.13, 0.66, 0.85);
      cairo_pattern_add_color_stop_rgb(sea, 1, 0.35, 0.86, 0.9);
      cairo_set_source(cr, sea);
      cairo_fill(cr);
      cairo_pattern_destroy(sea);
      for (int row = 0; row < 3; ++row) {
        // After a fill or stroke there is no current point, and the first cairo_line_to then acts
        // as a move. That is why each row is stroked before the next one starts.
        for (int x = 0; x <= static_cast<int>(kW); x += 12) {
          cairo_line_to(cr, x, 740 + row * 55 + 8 * std::sin(x / 40.0 + row));
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
      }
      hill(cr, 900, 24, 0.7, 300, DrawKit::hex(0xFFE0A3));
      for (int i = 0; i < 12; ++i) {
        DrawKit::star(cr, random.between(40, kW - 40), random.between(950, 1050), 16, 7, 5, random.between(0, 1));
        DrawKit::set(cr, DrawKit::hex(i % 2 == 0 ? 0xFF8A65 : 0xFFB74D));
        cairo_fill(cr);
      }
      break;
    }
  }
}

void ScenePainter::caption(cairo_t* cr, const char* text) {
  // The radius is half the height, which makes the ends half circles. The text goes at y = 145,
  // the middle of the plate (60 + 170 / 2).
  DrawKit::rounded_rect(cr, kW / 2 - 560, 60, 1120, 170, 85);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.88);
  cairo_fill_preserve(cr);
  DrawKit::set(cr, DrawKit::hex(0xFF7A66));
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  DrawKit::label(cr, text, kW / 2, 145, 110, DrawKit::hex(0xFF7A66), DrawKit::hex(0x3B2C4A), 14);
}

void ScenePainter::egg_at(cairo_t* cr, double cx, double cy, double height, int crack_stage, double angle) const {
  const double s = height / EggPainter::kHeight;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, s, s);
  // Matrix calls act on the drawing in reverse order: the egg's box is first centred on the
  // origin, then scaled, turned and moved to (cx, cy). Without this step it would turn about its
  // top left corner.
  cairo_translate(cr, -EggPainter::kWidth / 2.0, -EggPainter::kHeight / 2.0);
  EggPainter::shell(cr, DrawKit::hex(0xFF8A65), DrawKit::hex(0xFFE082), Pattern::Dots, crack_stage == 0,
                    DrawKit::hex(0xE8455F));
  EggPainter::crack(cr, crack_stage);
  cairo_restore(cr);
}

void ScenePainter::kiblo_at(cairo_t* cr, double cx, double ground, double height, int jump_frame) const {
  const double s = height / KibloPainter::kFrame;
  cairo_save(cr);
  // Puts the point (256, 496) of Kiblo's frame on (cx, ground), so the same spot rests on the
  // ground at any height.
  cairo_translate(cr, cx - 256 * s, ground - 496 * s);
  cairo_scale(cr, s, s);
  // A negative frame means standing idle; other frames wrap around the jump poses, which needs
  // jump() to return at least one.
  if (jump_frame < 0) {
    KibloPainter::draw(cr, KibloPainter::idle()[0]);
  } else {
    const auto poses = KibloPainter::jump();
    KibloPainter::draw(cr, poses[static_cast<std::size_t>(jump_frame) % poses.size()]);
  }
  cairo_restore(cr);
}

void ScenePainter::intro_tap(cairo_t* cr) const {
  background(cr, Backdrop::Meadow);
  caption(cr, "Tap the egg!");
  egg_at(cr, kW / 2, 640, 620, 2, -0.06);
  cairo_save(cr);
  // burst is centred on (256, 256). Scaled by 400 / 512 that point lies 200 from the corner, so
  // subtracting 200 centres the burst on (1090, 700), the middle of the tap rings below.
  cairo_translate(cr, 1090 - 200, 700 - 200);
  cairo_scale(cr, 400.0 / 512, 400.0 / 512);
  burst(cr, 2, 7);
  cairo_restore(cr);
  // Tap rings and a pointing hand.
  for (int i = 0; i < 3; ++i) {
    // Radii 50, 92 and 134 with alphas 0.85, 0.6 and 0.35, so the rings fade outwards.
    DrawKit::circle(cr, 1090, 700, 50.0 + i * 42);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85 - i * 0.25);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, 1060, 690);
  cairo_rotate(cr, -0.45);
  emoji_.draw_sticker(cr, "1f446", -60, 0, 260, 10);
  cairo_restore(cr);
}

void ScenePainter::intro_collect(cairo_t* cr) const {
  background(cr, Backdrop::CandyHills);
  caption(cr, "Collect them all!");
  DrawKit::rounded_rect(cr, 360, 290, 1200, 720, 60);
  cairo_set_source_rgba(cr, 1, 0.98, 0.94, 0.95);
  cairo_fill_preserve(cr);
  DrawKit::set(cr, DrawKit::hex(0x42A5F5));
  cairo_set_line_width(cr, 14);
  cairo_stroke(cr);
  const std::array<const char*, 8> codes{"1f355", "1f981", "1f697", "1f996", "1f984", "1f368", "1f680", "1f433"};
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // Four cards to a row; i / 4 is divided as integers before the cast, so it gives the row
    // number. Card 5 lands in column 1, row 1, at (710, 660).
    const double x = 430 + static_cast<double>(i % 4) * 280;
    const double y = 340 + static_cast<double>(i / 4) * 320;
    DrawKit::rounded_rect(cr, x, y, 240, 270, 40);
    DrawKit::set(cr, DrawKit::hex(0xE8F3FF));
    cairo_fill(cr);
    if (i == 5 || i == 7) {
      // Not found yet: a dark silhouette and a question mark.
      cairo_push_group(cr);
      // The picture goes into a temporary group so that its alpha can serve as a stencil:
      // cairo_mask paints flat dark grey through it and the emoji's colours are lost.
      // cairo_pop_group hands over ownership of the pattern, so it is destroyed here.
      emoji_.draw(cr, codes[i], x + 30, y + 35, 180);
      cairo_pattern_t* shape = cairo_pop_group(cr);
      cairo_set_source_rgba(cr, 0.2, 0.2, 0.2, 1);
      cairo_mask(cr, shape);
      cairo_pattern_destroy(shape);
      DrawKit::label(cr, "?", x + 120, y + 130, 120, {1, 1, 1}, DrawKit::hex(0x3B2C4A), 10);
    } else {
      emoji_.draw_sticker(cr, codes[i], x + 30, y + 35, 180, 8);
    }
  }
}

void ScenePainter::intro_kiblo(cairo_t* cr) const {
  background(cr, Backdrop::Beach);
  caption(cr, "Meet Kiblo!");
  kiblo_at(cr, kW / 2, 1040, 820, 5);
  Random random(5);
  for (int i = 0; i < 9; ++i) {
    if (i == 4) continue;  // Kiblo's antenna star stands there
    // Nine places on an arch from the left (i = 0) over the top (i = 4) to the right (i = 8); the
    // ends are at (400, 640) and (1520, 640).
    const double a = pi + pi * i / 8;
    const double x = kW / 2 + 560 * std::cos(a);
    const double y = 640 + 380 * std::sin(a) * 0.9;
    if (i % 2 == 0) {
      DrawKit::heart(cr, x, y, random.between(60, 90));
      DrawKit::glossy_fill(cr, DrawKit::hex(0xFF5A7A), y - 45, y + 45, 6);
    } else {
      DrawKit::star(cr, x, y, random.between(36, 52), 18, 5, 0.2);
      DrawKit::glossy_fill(cr, DrawKit::hex(0xFFD23F), y - 45, y + 45, 6);
    }
  }
}

void ScenePainter::video_frame(cairo_t* cr, double t) const {
  background(cr, Backdrop::Meadow);
  // 0-1.2 s: the egg drops in and bounces; 1.2-2.6 s: it wobbles and cracks;
  // 2.6 s: it bursts, a unicorn pops out and Kiblo jumps for joy; from 3.2 s the title.
  const double drop = ease_out_back(clamp01(t / 1.0));
  // The centre moves from -400, above the picture, to 660 at t = 1. The overshoot carries it down
  // to about 766 on the way, which gives the bounce.
  const double egg_y = -400 + (660 + 400) * drop;
  if (t < 2.6) {
    // The tests run in rising order and the last true one wins: t = 2.0 gives stage 2.
    int stage = 0;
    if (t > 1.5) stage = 1;
    if (t > 1.9) stage = 2;
    if (t > 2.3) stage = 3;
    // A swing of up to 0.09 radians whose damping restarts every 0.4 s, falling to about 0.3 by
    // the end of each stretch, so the egg seems to be knocked again and again.
    const double wobble = t > 1.2 ? 0.09 * std::sin((t - 1.2) * 22) * std::exp(-std::fmod(t - 1.2, 0.4) * 3) : 0;
    egg_at(cr, 820, egg_y, 560, stage, wobble);
  } else {
    const double u = clamp01((t - 2.6) / 0.45);
    cairo_save(cr);
    cairo_translate(cr, 820 - 256 * 1.8, 640 - 256 * 1.8);
    cairo_scale(cr, 1.8, 1.8);
    // After 0.45 s u stays at 1 and u * 7 would give 7, one past the end. The cap holds frame 6,
    // where burst has faded to nothing.
    burst(cr, std::min(6, static_cast<int>(u * 7)), 7);
    burst(cr, std::min(6, static_cast<int>(u * 5)), 7);
    cairo_restore(cr);
    const double pop = ease_out_back(clamp01((t - 2.6) / 0.6));
    // Grows from 80 to 380 with a brief overshoot to about 410. Half the size is taken off x and y
    // below, so the sticker grows about its centre while rising 60 pixels.
    const double size = 80 + 300 * pop;
    emoji_.draw_sticker(cr, "1f984", 820 - size / 2, 640 - size / 2 - 60 * pop, size, 10 * pop + 1);
  }
  // Sixteen poses a second, starting over after 14, so one jump lasts 0.875 s. Until the burst, -1
  // selects the idle pose.
  const int jump = t > 2.6 ? static_cast<int>((t - 2.6) * 16) % 14 : -1;
  kiblo_at(cr, 1420, 1010, 600, jump);
  // At exactly 3.2 the scale would be about 0, and cairo rejects a matrix it cannot invert, so the
  // title starts strictly later.
  if (t > 3.2) {
    const double a = ease_out_back(clamp01((t - 3.2) / 0.6));
    cairo_save(cr);
    cairo_translate(cr, kW / 2, 170);
    cairo_scale(cr, a, a);
    // The title is laid out around (500, 170); this moves that point to the origin so the scaling
    // grows it from there.
    cairo_translate(cr, -500, -170);
    DrawKit::rounded_rect(cr, 40, 30, 920, 300, 150);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
    cairo_translate(cr, 0, 0);
    // The logo drawn at 1000 x 360.
    cairo_save(cr);
    cairo_translate(cr, 0, 0);
    cairo_restore(cr);
    DrawKit::label(cr, "Kiblo", 500, 150, 190, DrawKit::hex(0xFF7A66), DrawKit::hex(0x3B2C4A), 24);
    DrawKit::label(cr, "Surprise Eggs", 500, 275, 80, {1, 1, 1}, DrawKit::hex(0x3B2C4A), 14);
    cairo_restore(cr);
  }
}

// Drawn around (256, 256), with frame running from 0 to frames - 1. Frame 2 of 7 gives t = 1/3.
// The max keeps a single-frame burst from dividing by zero.
void ScenePainter::burst(cairo_t* cr, int frame, int frames) {
  // A bright pop that grows and fades: a flash, rays and a ring of coloured stars.
  const double t = static_cast<double>(frame) / std::max(1, frames - 1);
  const double c = 256;
  // Falls slowly at first and reaches 0 on the last frame: at t = 1/3 it is still about 0.89.
  const double fade = 1 - t * t;
  cairo_pattern_t* flash = cairo_pattern_create_radial(c, c, 0, c, c, 90 + 150 * t);
  cairo_pattern_add_color_stop_rgba(flash, 0, 1, 1, 0.9, 0.95 * fade);
  cairo_pattern_add_color_stop_rgba(flash, 1, 1, 0.9, 0.5, 0);
  cairo_set_source(cr, flash);
  cairo_paint(cr);
  cairo_pattern_destroy(flash);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 12; ++i) {
    const double a = 2 * pi * i / 12 + 0.1;
    // The rays move outwards and shrink: 60 to 150 at the start, 180 to 200 at the end.
    const double r0 = 60 + 120 * t;
    const double r1 = r0 + 70 * (1 - t) + 20;
    cairo_move_to(cr, c + r0 * std::cos(a), c + r0 * std::sin(a));
    cairo_line_to(cr, c + r1 * std::cos(a), c + r1 * std::sin(a));
  }
  cairo_set_source_rgba(cr, 1, 0.85, 0.2, fade);
  cairo_set_line_width(cr, 16 * (1 - 0.6 * t));
  cairo_stroke(cr);
  const std::array<std::uint32_t, 5> colours{0xFF5A5F, 0xFFD23F, 0x5BD96A, 0x3DA5FF, 0xA66BFF};
  for (int i = 0; i < 10; ++i) {
    const double a = 2 * pi * i / 10 + 0.3;
    const double r = 90 + 140 * t;
    DrawKit::star(cr, c + r * std::cos(a), c + r * std::sin(a), 26 * (1 - 0.5 * t), 11 * (1 - 0.5 * t), 5, t * 2);
    DrawKit::set(cr, DrawKit::hex(colours[static_cast<std::size_t>(i % 5)]), fade);
    cairo_fill(cr);
  }
  DrawKit::circle(cr, c, c, 70 + 160 * t);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8 * fade);
  cairo_set_line_width(cr, 10 * (1 - t) + 2);
  cairo_stroke(cr);
}

void ScenePainter::balloon(cairo_t* cr, Rgb colour) {
  // 256 x 384: the balloon, its knot and a curly string.
  cairo_move_to(cr, 128, 300);
  for (int i = 0; i <= 20; ++i) cairo_line_to(cr, 128 + 10 * std::sin(i * 0.6), 300 + i * 4);
  cairo_set_source_rgba(cr, 0.45, 0.45, 0.5, 0.9);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_move_to(cr, 128, 268);
  cairo_line_to(cr, 112, 300);
  cairo_line_to(cr, 144, 300);
  cairo_close_path(cr);
  DrawKit::set(cr, DrawKit::darker(colour, 0.15));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 128, 150);
  cairo_scale(cr, 108, 124);
  DrawKit::circle(cr, 0, 0, 1);
  cairo_restore(cr);
  cairo_move_to(cr, 128, 284);
  DrawKit::glossy_fill(cr, colour, 26, 274, 6);
  cairo_save(cr);
  cairo_translate(cr, 128, 150);
  cairo_scale(cr, 108, 124);
  DrawKit::circle(cr, 0, 0, 1);
  // The path keeps its ellipse shape after the restore, but line width follows the matrix in force
  // at the stroke. Stroking while still scaled by 108 x 124 would swell the outline to hundreds of
  // pixels.
  cairo_restore(cr);
  DrawKit::set(cr, DrawKit::darker(colour, 0.3));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, 88, 98);
  cairo_rotate(cr, -0.6);
  cairo_scale(cr, 22, 40);
  DrawKit::circle(cr, 0, 0, 1);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
}

// Counting from frame + 1 means the first frame already shows some movement and the last has t =
// 1. By then the star flash is gone while the shreds keep an alpha of 0.15. frames must not be 0.
void ScenePainter::balloon_pop(cairo_t* cr, int frame, int frames, Rgb colour) {
  // 384 x 384: rubber shreds and a star flash flying apart.
  const double t = static_cast<double>(frame + 1) / frames;
  const double c = 192;
  const double fade = 1 - t * 0.85;
  DrawKit::star(cr, c, c, 70 + 90 * t, 30 + 40 * t, 8, t);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9 * (1 - t));
  cairo_fill(cr);
  // Seeded anew for each frame, so a shred keeps its own angle and distance offsets and flies
  // smoothly instead of jumping about.
  Random random(3);
  for (int i = 0; i < 9; ++i) {
    const double a = 2 * pi * i / 9 + random.between(-0.2, 0.2);
    const double r = 40 + 130 * t + random.between(0, 20);
    const double x = c + r * std::cos(a);
    // The squared term is a fall that speeds up: 10 pixels at t = 0.5, 40 at t = 1.
    const double y = c + r * std::sin(a) + 40 * t * t;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a + t * 3);
    cairo_move_to(cr, -18, -8);
    cairo_curve_to(cr, -6, -20, 10, 4, 20, -6);
    cairo_line_to(cr, 14, 10);
    cairo_curve_to(cr, 4, 16, -10, -2, -16, 10);
    cairo_close_path(cr);
    DrawKit::set(cr, colour, fade);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  for (int i = 0; i < 8; ++i) {
    const double a = 2 * pi * i / 8 + 0.2;
    const double r0 = 60 + 80 * t;
    cairo_move_to(cr, c + r0 * std::cos(a), c + r0 * std::sin(a));
    cairo_line_to(cr, c + (r0 + 30) * std::cos(a), c + (r0 + 30) * std::sin(a));
  }
  cairo_set_source_rgba(cr, 1, 0.8, 0.2, fade);
  cairo_set_line_width(cr, 9);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void ScenePainter::hand(cairo_t* cr, bool pressing) const {
  // 256 x 256, the fingertip near the top centre.
  if (pressing) {
    for (int i = 0; i < 2; ++i) {
      DrawKit::circle(cr, 112, 40, 22.0 + i * 18);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.9 - i * 0.35);
      cairo_set_line_width(cr, 7);
      cairo_stroke(cr);
    }
  }
  // Pressing moves the hand down 12 and shrinks it from 212 to 200, so switching between the two
  // pictures looks like a tap.
  const double shift = pressing ? 12 : 0;
  const double size = pressing ? 200 : 212;
  cairo_save(cr);
  cairo_translate(cr, 128, 128 + shift);
  cairo_rotate(cr, -0.3);
  emoji_.draw_sticker(cr, "1f446", -size / 2, -size / 2 + 10, size, 8);
  cairo_restore(cr);
}

}  // namespace kiblo::gen
