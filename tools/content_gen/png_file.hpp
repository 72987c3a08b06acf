#pragma once

#include <filesystem>

#include <cairo.h>

namespace kiblo::gen {

// Writes a cairo picture as a PNG with straight alpha and no time stamp, so that the same
// pixels always give the same bytes.
class PngFile {
 public:
  static void write(cairo_surface_t* surface, const std::filesystem::path& path, bool opaque = false);
};

}  // namespace kiblo::gen
