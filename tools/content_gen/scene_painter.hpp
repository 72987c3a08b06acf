#pragma once

#include <cairo.h>

#include "draw_kit.hpp"
#include "emoji_renderer.hpp"

namespace kiblo::gen {

// Full-screen pictures (backgrounds, intro pictures, video frames) and the effect sheets
// (egg burst, balloon pop, tutorial hand).
class ScenePainter {
 public:
  enum class Backdrop { Meadow, CandyHills, Beach };

  explicit ScenePainter(const EmojiRenderer& emoji) : emoji_(emoji) {}

  // Backgrounds are drawn at 1920 x 1080; callers scale the context for other sizes.
  void background(cairo_t* cr, Backdrop backdrop) const;
  void intro_tap(cairo_t* cr) const;
  void intro_collect(cairo_t* cr) const;
  void intro_kiblo(cairo_t* cr) const;
  // One frame of the intro video at `t` seconds, drawn at 1920 x 1080.
  void video_frame(cairo_t* cr, double t) const;

  static void burst(cairo_t* cr, int frame, int frames);
  static void balloon(cairo_t* cr, Rgb colour);
  static void balloon_pop(cairo_t* cr, int frame, int frames, Rgb colour);
  void hand(cairo_t* cr, bool pressing) const;

 private:
  static void sky(cairo_t* cr, Rgb top, Rgb bottom);
  static void cloud(cairo_t* cr, double x, double y, double s, double alpha);
  static void sun(cairo_t* cr, double x, double y, double r);
  static void hill(cairo_t* cr, double base, double amplitude, double phase, double wavelength, Rgb colour);
  static void caption(cairo_t* cr, const char* text);
  void egg_at(cairo_t* cr, double cx, double cy, double height, int crack_stage, double angle) const;
  void kiblo_at(cairo_t* cr, double cx, double ground, double height, int jump_frame) const;

  const EmojiRenderer& emoji_;
};

}  // namespace kiblo::gen
