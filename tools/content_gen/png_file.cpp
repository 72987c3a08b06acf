/*
 * Turns a cairo image surface into a PNG file by way of libpng's simplified API. Pixels are copied
 * into a tightly packed RGB or RGBA buffer, with cairo's premultiplied colours divided back to
 * straight ones on the way. Missing folders are created, and a failed write throws with libpng's
 * message.
 */
#include "png_file.hpp"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <png.h>

namespace kiblo::gen {

void PngFile::write(cairo_surface_t* surface, const std::filesystem::path& path, bool opaque) {
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int channels = opaque ? 3 : 4;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t argb = 0;
      // Cairo stores a pixel as a 32-bit word in the machine's byte order, so the channels are
      // taken by shifts, not by byte position.
      std::memcpy(&argb, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
      const std::uint32_t a = argb >> 24;
      std::uint32_t rgb[3] = {(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF};
      if (a != 0 && a != 255) {
        // Rounded division: a stored 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128. Alpha 0
        // must stay out of here, as it would divide by zero.
        for (auto& c : rgb) c = (c * 255 + a / 2) / a;
      }
      std::uint8_t* out = &pixels[(static_cast<std::size_t>(y) * width + x) * channels];
      for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(a == 0 && !opaque ? 0 : rgb[c]);
      if (!opaque) out[3] = static_cast<std::uint8_t>(a);
    }
  }
  std::filesystem::create_directories(path.parent_path());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) == 0) {
    throw std::runtime_error("cannot write " + path.string() + ": " + image.message);
  }
}

}  // namespace kiblo::gen
