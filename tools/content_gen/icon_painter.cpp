#include "icon_painter.hpp"

#include "draw_kit.hpp"
#include "kiblo_painter.hpp"

namespace kiblo::gen {

void IconPainter::draw(cairo_t* cr) {
  // The tile: a soft sky, lighter at the top, with a grassy hill for Kiblo to stand on.
  const double inset = 24;
  const double side = kSize - 2 * inset;
  DrawKit::rounded_rect(cr, inset, inset, side, side, 96);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, inset, 0, inset + side);
  const Rgb top = DrawKit::hex(0xBFE7FF);
  const Rgb bottom = DrawKit::hex(0x6EC1F5);
  cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(sky, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, sky);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sky);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_save(cr);
  cairo_translate(cr, kSize / 2.0, 520);
  cairo_scale(cr, 1.0, 0.38);
  DrawKit::circle(cr, 0, 0, 300);
  cairo_restore(cr);
  DrawKit::set(cr, DrawKit::hex(0x7BC96F));
  cairo_fill(cr);
  DrawKit::star(cr, 104, 112, 26, 11, 5, 0.2);
  DrawKit::set(cr, {1, 1, 1}, 0.85);
  cairo_fill(cr);
  DrawKit::star(cr, 410, 96, 18, 8, 5, -0.3);
  DrawKit::set(cr, {1, 1, 1}, 0.7);
  cairo_fill(cr);
  cairo_restore(cr);
  DrawKit::rounded_rect(cr, inset, inset, side, side, 96);
  DrawKit::set(cr, DrawKit::hex(0x3A8FC8));
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);

  // Kiblo, arms up and laughing, a little larger than in its sheets and standing on the hill.
  KibloPainter::Pose pose;
  pose.arms = 0.85;
  pose.eyes = KibloPainter::Eyes::Happy;
  pose.mouth = KibloPainter::Mouth::Laugh;
  cairo_save(cr);
  cairo_translate(cr, kSize / 2.0, 436);
  cairo_scale(cr, 1.04, 1.04);
  cairo_translate(cr, -KibloPainter::kFrame / 2.0, -488);
  KibloPainter::draw(cr, pose);
  cairo_restore(cr);
}

}  // namespace kiblo::gen
