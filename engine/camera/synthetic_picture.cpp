/*
 * Paints one opaque RGBA frame into the caller's buffer, from nothing but the frame's size and the
 * time. The bands go first and fill the whole picture, then the face is painted over them, so
 * nothing of a reused buffer shows through.
 */
#include "engine/camera/synthetic_picture.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {

namespace {
struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kBands[] = {{230, 57, 70}, {244, 162, 97}, {42, 157, 143}, {69, 123, 157}, {131, 56, 236}, {255, 190, 11}};
constexpr Rgb kSkin{255, 214, 10}, kOutline{200, 120, 0}, kEye{20, 20, 20}, kMouth{170, 20, 40};

void Put(uint8_t* p, Rgb c) {
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = 255;
}
}  // namespace

void DrawSyntheticPicture(WebCamFrame& frame, double seconds) {
  const int w = frame.width, h = frame.height;
  if (w <= 0 || h <= 0) return;
  const size_t row_bytes = static_cast<size_t>(w) * 4;
  frame.rgba.resize(row_bytes * static_cast<size_t>(h));
  uint8_t* px = frame.rgba.data();

  // Bands: draw one row, copy it down; a band is a sixth of the width, moving a quarter
  // width per second.
  const double band = std::max(1.0, w / 6.0);
  const double shift = std::fmod(seconds * w / 4.0, band * 6);
  for (int x = 0; x < w; ++x) {
    // Adding six bands keeps the value positive before the remainder, so the index stays in 0 to
    // 5. With w = 600 at one second, band is 100 and shift 150, so x = 0 gives 450 / 100 and picks
    // band 4.
    int index = static_cast<int>(std::floor((x - shift + band * 6) / band)) % 6;
    Put(px + static_cast<size_t>(x) * 4, kBands[index]);
  }
  for (int y = 1; y < h; ++y) std::memcpy(px + row_bytes * static_cast<size_t>(y), px, row_bytes);

  // The face, on a circle around the middle.
  const double m = std::min(w, h);
  // At 640 × 480 the radius is 120 and the orbit 60, so the face reaches at most 180 from the
  // middle and stays inside.
  const double r = m / 4, orbit = m / 8;
  const double angle = seconds * 2 * std::numbers::pi / 4;
  const double cx = w / 2.0 + orbit * std::cos(angle), cy = h / 2.0 + orbit * std::sin(angle);
  const int x0 = std::max(0, static_cast<int>(cx - r)), x1 = std::min(w - 1, static_cast<int>(cx + r) + 1);
  const int y0 = std::max(0, static_cast<int>(cy - r)), y1 = std::min(h - 1, static_cast<int>(cy + r) + 1);
  const double r2 = r * r, eye_r2 = (r / 8) * (r / 8);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;  // dy grows downwards
      const double d2 = dx * dx + dy * dy;
      if (d2 > r2) continue;
      Rgb c = d2 > (0.92 * r) * (0.92 * r) ? kOutline : kSkin;
      // Taking the absolute value of dx lets one test serve both eyes.
      const double ex = std::abs(dx) - 0.35 * r, ey = dy + 0.3 * r;
      if (ex * ex + ey * ey < eye_r2) c = kEye;
      const double d = std::sqrt(d2);
      if (dy > 0.15 * r && d > 0.5 * r && d < 0.62 * r) c = kMouth;
      Put(px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4, c);
    }
  }
}

}  // namespace engine
