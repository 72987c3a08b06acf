/*
 * Loads an SVG picture by its code and renders it through librsvg into a square on a cairo
 * context, either plain or with a white sticker edge. The plain path reads the file afresh on each
 * call and turns a load or render failure into an exception carrying librsvg's message. The
 * sticker path renders once into a scratch canvas, then reuses that picture as a stencil for the
 * edge and as the image on top.
 */
#include "emoji_renderer.hpp"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include <librsvg/rsvg.h>

#include "canvas.hpp"

namespace kiblo::gen {

void EmojiRenderer::draw(cairo_t* cr, const std::string& code, double x, double y, double size) const {
  const auto path = folder_ / (code + ".svg");
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
  if (handle == nullptr) {
    const std::string message = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) g_error_free(error);
    throw std::runtime_error("cannot read " + path.string() + ": " + message);
  }
  const RsvgRectangle viewport{x, y, size, size};
  if (rsvg_handle_render_document(handle, cr, &viewport, &error) == FALSE) {
    const std::string message = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) g_error_free(error);
    g_object_unref(handle);
    throw std::runtime_error("cannot draw " + path.string() + ": " + message);
  }
  g_object_unref(handle);
}

void EmojiRenderer::draw_sticker(cairo_t* cr, const std::string& code, double x, double y, double size,
                                 double edge) const {
  const int side = static_cast<int>(std::ceil(size + 2 * edge));
  Canvas picture(side, side);
  draw(picture.cr(), code, edge, edge, size);
  // The edge is the picture's shape stamped in white around a circle of offsets.
  constexpr int kSteps = 24;
  for (int i = 0; i < kSteps; ++i) {
    const double angle = 2 * std::numbers::pi * i / kSteps;
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    // The picture sits `edge` in from the scratch canvas' corner, so subtracting `edge` lines it
    // up with (x, y) again.
    cairo_mask_surface(cr, picture.surface(), x - edge + edge * std::cos(angle), y - edge + edge * std::sin(angle));
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  // One more stamp in the middle fills what the ring of offsets can miss, such as a dot smaller
  // than the edge.
  cairo_mask_surface(cr, picture.surface(), x - edge, y - edge);
  cairo_set_source_surface(cr, picture.surface(), x - edge, y - edge);
  cairo_paint(cr);
}

}  // namespace kiblo::gen
