#pragma once
#include <cstdint>

namespace engine {

// One pixel: BT.601 studio range to RGBA, as FFmpeg's scaler converts these pictures.
inline void YuvToRgba(int y, int u, int v, uint8_t* out) {
  auto clamp = [](int c) { return static_cast<uint8_t>(c < 0 ? 0 : c > 255 ? 255 : c); };
  const int c = 298 * (y - 16) + 128, d = u - 128, e = v - 128;
  out[0] = clamp((c + 409 * e) >> 8);
  out[1] = clamp((c - 100 * d - 208 * e) >> 8);
  out[2] = clamp((c + 516 * d) >> 8);
  out[3] = 255;
}

// One row of a 4:2:0 picture (one chroma sample for each two pixels) to RGBA: `u` and `v`
// hold (width + 1) / 2 samples, `out` width * 4 bytes. Eight pixels at a time, the same
// bytes as YuvToRgba.
void YuvRowToRgba(const uint8_t* y, const uint8_t* u, const uint8_t* v, int width, uint8_t* out);

}  // namespace engine
