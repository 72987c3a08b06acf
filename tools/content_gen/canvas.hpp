/*
 * Pairs an in-memory cairo image with the context that draws on it and frees both when their owner
 * goes out of scope.
 */
#pragma once

#include <cairo.h>

namespace kiblo::gen {

// A transparent ARGB picture and its drawing context, released together.
class Canvas {
 public:
  Canvas(int width, int height)
      : width_(width), height_(height),
        surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
        cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
  }
  ~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  [[nodiscard]] cairo_t* cr() const { return cr_; }
  [[nodiscard]] cairo_surface_t* surface() const {
    // Pending drawing must reach the pixels before a caller reads or saves them.
    cairo_surface_flush(surface_);
    return surface_;
  }
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

 private:
  int width_;
  int height_;
  // Declared before cr_, because members are initialised in this order and cr_ is created from it.
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace kiblo::gen
