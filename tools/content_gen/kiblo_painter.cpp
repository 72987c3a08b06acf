/*
 * Draws the mascot from a pose, as layered cairo shapes, and supplies the poses for breathing,
 * jumping and sadness. Drawing works in a body space whose origin lies between the feet, with y
 * negative upwards, so lift and squash are a single transform and the shapes keep fixed
 * coordinates. Layers go from back to front: shadow, feet, arms, ears, antenna, body, face; later
 * ones hide the joints of earlier ones. The pose functions only fill in numbers, and each pose
 * they return makes one frame when passed to the drawing function.
 */
#include "kiblo_painter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "draw_kit.hpp"

namespace kiblo::gen {

namespace {

constexpr double pi = std::numbers::pi;
// Body units to frame pixels. kFaceRadius in the header repeats this 0.8, so the two must change
// together.
constexpr double kScale = 0.8;
constexpr double kGroundY = 488;

const Rgb kBody = DrawKit::hex(0xFF7A66);
const Rgb kBodyDark = DrawKit::hex(0xE0523F);
const Rgb kOutline = DrawKit::hex(0x8C2F24);
const Rgb kCream = DrawKit::hex(0xFFF3E2);
const Rgb kInk = DrawKit::hex(0x2D2433);
const Rgb kCheek = DrawKit::hex(0xFF4F7B);
const Rgb kStar = DrawKit::hex(0xFFD23F);

// Adds an ellipse to the current path without painting it. The scale is undone before the caller
// strokes, so the outline keeps an even width instead of being stretched with the shape.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  DrawKit::circle(cr, 0, 0, 1);
  cairo_restore(cr);
}

// Fills and outlines the current path, and uses it up. The stroke is centred on the edge, so half
// its width covers the fill.
void outlined(cairo_t* cr, Rgb fill, double width = 9) {
  DrawKit::set(cr, fill);
  cairo_fill_preserve(cr);
  DrawKit::set(cr, kOutline);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// The origin is the middle of the base; the body is 352 units tall and widest, 336, at y -130.
void body_path(cairo_t* cr) {
  // A gumdrop: round on top, wide and soft at the bottom.
  cairo_move_to(cr, 0, -352);
  cairo_curve_to(cr, 112, -352, 168, -250, 168, -130);
  cairo_curve_to(cr, 168, -40, 120, 0, 0, 0);
  cairo_curve_to(cr, -120, 0, -168, -40, -168, -130);
  cairo_curve_to(cr, -168, -250, -112, -352, 0, -352);
  cairo_close_path(cr);
}

void eyes(cairo_t* cr, KibloPainter::Eyes kind) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const double side : {-1.0, 1.0}) {
    const double x = side * 40;
    const double y = -222;
    switch (kind) {
      case KibloPainter::Eyes::Open:
        ellipse(cr, x, y, 17, 24);
        DrawKit::set(cr, kInk);
        cairo_fill(cr);
        DrawKit::circle(cr, x + 5, y - 9, 7);
        DrawKit::circle(cr, x - 6, y + 9, 3);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        break;
      case KibloPainter::Eyes::Closed:
        // Cairo's angles grow clockwise on screen because y points down, so 0.15 pi to 0.85 pi is
        // the lower part of the circle: a lid that sags.
        cairo_arc(cr, x, y - 4, 17, 0.15 * pi, 0.85 * pi);
        DrawKit::set(cr, kInk);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        break;
      case KibloPainter::Eyes::Happy:
        // Angles past pi give the upper part of the circle, an arch. The centre is moved down by 8
        // to keep that arch near eye height.
        cairo_arc(cr, x, y + 8, 18, 1.15 * pi, 1.85 * pi);
        DrawKit::set(cr, kInk);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        break;
      case KibloPainter::Eyes::Sad:
        ellipse(cr, x, y + 4, 15, 20);
        DrawKit::set(cr, kInk);
        cairo_fill(cr);
        DrawKit::circle(cr, x + 4, y - 4, 6);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        // worried brows
        cairo_move_to(cr, x - side * 18, y - 40);
        // The end nearer the nose is 10 units higher than the outer end: for the left eye the brow
        // runs from (-22, -262) to (-56, -252).
        cairo_line_to(cr, x + side * 16, y - 30);
        DrawKit::set(cr, kInk);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        break;
    }
  }
}

void mouth(cairo_t* cr, KibloPainter::Mouth kind) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (kind) {
    case KibloPainter::Mouth::Smile:
      cairo_arc(cr, 0, -196, 26, 0.2 * pi, 0.8 * pi);
      DrawKit::set(cr, kInk);
      cairo_set_line_width(cr, 8);
      cairo_stroke(cr);
      break;
    case KibloPainter::Mouth::Laugh:
      cairo_move_to(cr, -34, -186);
      cairo_curve_to(cr, -30, -136, 30, -136, 34, -186);
      cairo_close_path(cr);
      DrawKit::set(cr, DrawKit::hex(0x7A1F2B));
      cairo_fill_preserve(cr);
      cairo_save(cr);
      cairo_clip_preserve(cr);
      ellipse(cr, 0, -146, 22, 14);
      DrawKit::set(cr, DrawKit::hex(0xFF8FA3));
      cairo_fill(cr);
      cairo_restore(cr);
      DrawKit::set(cr, kInk);
      cairo_set_line_width(cr, 7);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
      break;
    case KibloPainter::Mouth::Sad:
      cairo_arc(cr, 0, -160, 22, 1.2 * pi, 1.8 * pi);
      DrawKit::set(cr, kInk);
      cairo_set_line_width(cr, 8);
      cairo_stroke(cr);
      break;
  }
}

}  // namespace

KibloPainter::Anchor KibloPainter::draw(cairo_t* cr, const Pose& pose) {
  const double ground = kGroundY;
  // Shadow stays on the ground and shrinks as Kiblo rises.
  const double shadow = 1.0 - std::min(pose.lift, 120.0) / 240.0;
  // At a lift of 96 the factor is 1 - 96 / 240 = 0.6, so the shadow is 72 wide from its centre
  // instead of 120, and fainter too. The cap at 120 keeps the factor from falling below 0.5.
  ellipse(cr, 256, ground + 4, 120 * shadow * pose.squash_x, 16 * shadow);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.16 * shadow);
  cairo_fill(cr);

  cairo_save(cr);
  // The move comes before the scale, so lift counts in whole frame pixels, and squashing pivots on
  // the feet instead of pulling them off the ground.
  cairo_translate(cr, 256, ground - pose.lift);
  cairo_scale(cr, kScale * pose.squash_x, kScale * pose.squash_y);

  // Feet.
  for (const double side : {-1.0, 1.0}) {
    ellipse(cr, side * 64, -10, 50, 26);
    outlined(cr, kBodyDark);
  }
  // Arms, behind the body so the shoulders join softly.
  for (const double side : {-1.0, 1.0}) {
    // The arm hangs from the shoulder, which is the pivot, and swings outwards on both sides
    // because the sign follows `side`. At arms 0 it already stands off by 0.45 radians, about 26
    // degrees; at 1 it reaches 2.45, about 140 degrees.
    const double angle = -side * (0.45 + pose.arms * 2.0);
    cairo_save(cr);
    cairo_translate(cr, side * 138, -150);
    cairo_rotate(cr, angle);
    ellipse(cr, 0, 44, 30, 56);
    outlined(cr, kBody);
    cairo_restore(cr);
  }
  // Ears.
  for (const double side : {-1.0, 1.0}) {
    ellipse(cr, side * 92, -318, 36, 40, side * 0.5);
    outlined(cr, kBody);
    ellipse(cr, side * 92, -316, 18, 22, side * 0.5);
    DrawKit::set(cr, DrawKit::hex(0xFFB3A6));
    cairo_fill(cr);
  }
  // Antenna with its star.
  cairo_save(cr);
  cairo_translate(cr, 0, -350);
  // Turns about the stalk's root just inside the top of the head, where the body drawn later
  // covers the joint.
  cairo_rotate(cr, pose.antenna);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, -6, -30, 14, -50, 8, -74);
  DrawKit::set(cr, kOutline);
  cairo_set_line_width(cr, 9);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  DrawKit::star(cr, 8, -96, 34, 16, 5, pose.antenna * 0.5);
  outlined(cr, kStar, 7);
  cairo_restore(cr);

  // Body with a soft belly.
  body_path(cr);
  cairo_pattern_t* shade = cairo_pattern_create_radial(-50, -260, 20, 0, -170, 230);
  const Rgb high = DrawKit::lighter(kBody, 0.25);
  cairo_pattern_add_color_stop_rgb(shade, 0, high.r, high.g, high.b);
  cairo_pattern_add_color_stop_rgb(shade, 0.7, kBody.r, kBody.g, kBody.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, kBodyDark.r, kBodyDark.g, kBodyDark.b);
  cairo_set_source(cr, shade);
  cairo_fill_preserve(cr);
  // The context holds its own reference since cairo_set_source, so this only gives up ours.
  cairo_pattern_destroy(shade);
  DrawKit::set(cr, kOutline);
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  ellipse(cr, 0, -62, 96, 52);
  DrawKit::set(cr, DrawKit::lighter(kBody, 0.45));
  cairo_fill(cr);

  // The face: where the child's photo sits.
  DrawKit::circle(cr, 0, -205, 92);
  DrawKit::set(cr, kCream);
  cairo_fill_preserve(cr);
  DrawKit::set(cr, DrawKit::darker(kCream, 0.12));
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  for (const double side : {-1.0, 1.0}) {
    ellipse(cr, side * 62, -182, 18, 11);
    DrawKit::set(cr, kCheek, 0.45);
    cairo_fill(cr);
  }
  eyes(cr, pose.eyes);
  mouth(cr, pose.mouth);
  if (pose.tear) {
    cairo_move_to(cr, 52, -204);
    cairo_curve_to(cr, 40, -180, 44, -166, 54, -166);
    cairo_curve_to(cr, 64, -166, 68, -180, 52, -204);
    DrawKit::set(cr, DrawKit::hex(0x4FC3F7));
    cairo_fill(cr);
  }
  // Shine on the head.
  ellipse(cr, -78, -292, 22, 12, -0.6);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
  cairo_restore(cr);

  // Repeats the transform above for the face centre at y -205: at rest that is 488 - 205 * 0.8 =
  // 324. Moving the face circle means changing this too. The result is in frame units and takes no
  // account of a transform the caller has set.
  return {256, ground - pose.lift - 205 * kScale * pose.squash_y};
}

// One breath as a sine wave over twelve frames. Frame 12 would equal frame 0 and is left out, so
// the list loops evenly. Height and width move in opposite directions: frame 3 is 1.03 tall and
// 0.982 wide. The antenna runs 1.2 radians ahead, so it does not move in step with the body.
std::vector<KibloPainter::Pose> KibloPainter::idle() {
  std::vector<Pose> poses;
  constexpr int kFrames = 12;
  for (int i = 0; i < kFrames; ++i) {
    const double s = std::sin(2 * pi * i / kFrames);
    Pose pose;
    pose.squash_y = 1 + 0.03 * s;
    pose.squash_x = 1 - 0.018 * s;
    pose.arms = 0.08 + 0.05 * s;
    pose.antenna = 0.12 * std::sin(2 * pi * i / kFrames + 1.2);
    // One quick blink per breath.
    pose.eyes = i == 9 ? Eyes::Closed : Eyes::Open;
    poses.push_back(pose);
  }
  return poses;
}

// Each key is one finished frame; nothing is interpolated between them. Mind the column order,
// height scale before width scale. The peak lift of 96 puts the star's centre only about 35 pixels
// below the frame's top, so a higher leap soon runs out of room.
std::vector<KibloPainter::Pose> KibloPainter::jump() {
  struct Key {
    double lift, sy, sx, arms, antenna;
  };
  // Crouch, leap with arms up, float, land with a squash, settle.
  constexpr Key keys[] = {{0, 0.92, 1.06, 0.25, 0.0},   {0, 0.84, 1.12, 0.15, 0.15},  {26, 1.10, 0.94, 0.70, -0.2},
                          {62, 1.07, 0.95, 0.95, -0.3}, {86, 1.03, 0.98, 1.0, -0.15}, {96, 1.0, 1.0, 1.0, 0.05},
                          {96, 1.0, 1.0, 0.92, 0.2},    {84, 1.02, 0.99, 0.85, 0.25}, {58, 1.05, 0.97, 0.75, 0.2},
                          {24, 1.07, 0.95, 0.6, 0.1},   {0, 0.86, 1.10, 0.4, -0.25},  {0, 0.94, 1.05, 0.45, -0.1},
                          {0, 1.03, 0.98, 0.5, 0.08},   {0, 1.0, 1.0, 0.4, 0.0}};
  std::vector<Pose> poses;
  for (const auto& key : keys) {
    Pose pose;
    pose.lift = key.lift;
    pose.squash_y = key.sy;
    pose.squash_x = key.sx;
    pose.arms = key.arms;
    pose.antenna = key.antenna;
    pose.eyes = Eyes::Happy;
    pose.mouth = Mouth::Laugh;
    poses.push_back(pose);
  }
  return poses;
}

// A single still pose, slightly slumped, with the antenna tipped about 29 degrees to the right.
KibloPainter::Pose KibloPainter::sad() {
  Pose pose;
  pose.squash_y = 0.96;
  pose.squash_x = 1.02;
  pose.arms = 0.0;
  pose.antenna = 0.5;
  pose.eyes = Eyes::Sad;
  pose.mouth = Mouth::Sad;
  pose.tear = true;
  return pose;
}

}  // namespace kiblo::gen
