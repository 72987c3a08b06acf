#pragma once
#include <png.h>

#include <cstddef>
#include <cstdint>

namespace engine {

// A PNG file's bytes in memory for libpng to read: `png_set_read_fn(png, &bytes, PngBytes::Read)`.
// Reading past the end is libpng's error "the file is cut off". With `KeepError` as the
// read struct's error function, libpng's message is kept in `why` (nothing is printed).
struct PngBytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  const char* why = nullptr;

  static void Read(png_structp png, png_bytep out, size_t n);
  static void KeepError(png_structp png, png_const_charp message);
  static void IgnoreWarning(png_structp, png_const_charp) {}
};

}  // namespace engine
