/*
 * Converts points between pixels, world units and canvas units by measuring from the screen's
 * centre, where the camera position and the canvas origin meet. Conversions to or from pixels flip
 * y; canvas and world both point up, so between them only scale and camera offset apply.
 */
#include "engine/ui/screen_mapping.hpp"

#include <algorithm>

namespace engine {

// Replacing non-positive sizes keeps both scales above zero, which the divisions in the inverse
// conversions rely on.
ScreenMapping::ScreenMapping(int screenWidth, int screenHeight, float orthographicSize, Vec2 cameraPosition)
    : width_(static_cast<float>(std::max(screenWidth, 1))),
      height_(static_cast<float>(std::max(screenHeight, 1))),
      ortho_(orthographicSize > 0 ? orthographicSize : 5),
      camera_(cameraPosition) {}

// The tighter axis wins: 2560 x 1080 gives min(1.33, 1) = 1, leaving bars of 320 pixels at each
// side.
float ScreenMapping::scaleFactor() const { return std::min(width_ / kReferenceWidth, height_ / kReferenceHeight); }

float ScreenMapping::pixelsPerWorldUnit() const { return height_ / (2 * ortho_); }

Rect ScreenMapping::canvasScreenRect() const {
  float s = scaleFactor();
  float w = kReferenceWidth * s, h = kReferenceHeight * s;
  return {(width_ - w) / 2, (height_ - h) / 2, w, h};
}

Vec2 ScreenMapping::WorldToScreen(Vec2 w) const {
  float ppu = pixelsPerWorldUnit();
  // At 1920 x 1080 with size 5, a unit is 108 pixels, so a point (1, 1) from the camera lands at
  // (1068, 432).
  return {width_ / 2 + (w.x - camera_.x) * ppu, height_ / 2 - (w.y - camera_.y) * ppu};
}

Vec2 ScreenMapping::ScreenToWorld(Vec2 p) const {
  float ppu = pixelsPerWorldUnit();
  return {camera_.x + (p.x - width_ / 2) / ppu, camera_.y - (p.y - height_ / 2) / ppu};
}

Vec2 ScreenMapping::CanvasToScreen(Vec2 c) const {
  float s = scaleFactor();
  return {width_ / 2 + c.x * s, height_ / 2 - c.y * s};
}

Vec2 ScreenMapping::ScreenToCanvas(Vec2 p) const {
  float s = scaleFactor();
  return {(p.x - width_ / 2) / s, -(p.y - height_ / 2) / s};
}

Vec2 ScreenMapping::CanvasToWorld(Vec2 c) const { return camera_ + c * worldUnitsPerCanvasUnit(); }

Vec2 ScreenMapping::WorldToCanvas(Vec2 w) const { return (w - camera_) / worldUnitsPerCanvasUnit(); }

Vec2 ScreenMapping::TopLeftCanvasToScreen(Vec2 t) const {
  return CanvasToScreen({t.x - kReferenceWidth / 2, kReferenceHeight / 2 - t.y});
}

Vec2 ScreenMapping::ScreenToTopLeftCanvas(Vec2 p) const {
  Vec2 c = ScreenToCanvas(p);
  return {c.x + kReferenceWidth / 2, kReferenceHeight / 2 - c.y};
}

}  // namespace engine
