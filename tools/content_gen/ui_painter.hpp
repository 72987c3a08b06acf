/*
 * Declares stateless drawing calls. All are static and the class has no fields, so what a call
 * needs comes in through its arguments and the cairo context, and no call relies on an earlier
 * one. They take a size, or a width and height, but no position except in the icon call, so the
 * caller sets the place on the context first.
 */
#pragma once

#include <string>

#include <cairo.h>

#include "draw_kit.hpp"
#include "emoji_renderer.hpp"

namespace kiblo::gen {

// Buttons, panels, locks, particles and the in-house ad screens' parts: round, glossy and
// outlined, in one style.
class UiPainter {
 public:
  enum class Icon { Play, Back, Album, Face, Previous, Next, Close, Accept, Refuse, TryAgain, Shutter, Download };

  // The one call that takes a centre; the two button calls below take the same Icon values.
  static void icon(cairo_t* cr, Icon icon, double cx, double cy, double size, Rgb colour);
  static void round_button(cairo_t* cr, double size, Rgb colour, Icon icon);
  static void pill_button(cairo_t* cr, double w, double h, Rgb colour, Icon icon);
  static void padlock(cairo_t* cr, double size, bool open);
  static void lock_badge(cairo_t* cr, double size);
  // This and category_button borrow the caller's emoji renderer for the call.
  static void album_book(cairo_t* cr, double size, bool full, const EmojiRenderer& emoji);
  static void category_button(cairo_t* cr, double w, double h, Rgb colour, const std::string& emoji_code,
                              const EmojiRenderer& emoji);
  static void panel(cairo_t* cr, double w, double h, Rgb fill, Rgb border, double radius);
  static void popup_frame(cairo_t* cr, double w, double h, Rgb header);
  static void connection_dialog(cairo_t* cr, double w, double h);
  static void album_cell(cairo_t* cr, double size);
  static void separator_line(cairo_t* cr, double w, double h);
  static void theme_badge(cairo_t* cr, double size, Rgb colour);
  static void dim(cairo_t* cr, double w, double h, double radius);
  static void star_particle(cairo_t* cr, double size, Rgb colour);
  static void sparkle_particle(cairo_t* cr, double size);
  static void confetti(cairo_t* cr, double w, double h, int kind, Rgb colour);
  static void ad_close_cross(cairo_t* cr, double size);
  static void ad_close_plate(cairo_t* cr, double w, double h);
  static void end_card_frame(cairo_t* cr, double w, double h);
  static void logo(cairo_t* cr, double w, double h);
};

}  // namespace kiblo::gen
