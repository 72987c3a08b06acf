/*
 * Feeds libpng from memory through its I/O pointer, and on an error notes the message there before
 * jumping back to the caller's setjmp.
 */
#include "engine/store/png_bytes.hpp"

#include <cstring>

namespace engine {

void PngBytes::Read(png_structp png, png_bytep out, size_t n) {
  auto* bytes = static_cast<PngBytes*>(png_get_io_ptr(png));
  // Comparing with what is left avoids a sum that could overflow.
  if (n > bytes->size - bytes->at) png_error(png, "the file is cut off");
  std::memcpy(out, bytes->data + bytes->at, n);
  bytes->at += n;
}

void PngBytes::KeepError(png_structp png, png_const_charp message) {
  if (auto* bytes = static_cast<PngBytes*>(png_get_io_ptr(png))) bytes->why = message;
  png_longjmp(png, 1);
}

}  // namespace engine
