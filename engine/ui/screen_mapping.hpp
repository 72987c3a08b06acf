#pragma once
#include "engine/math/vec.hpp"

namespace engine {

// How the three coordinate spaces of the screen relate, for one camera and screen size.
//
//   screen pixels  origin at the top-left corner of the window, x right, y down.
//   world units    y up; the camera looks at its own position, which lands on the screen's
//                  centre, and the screen's height spans 2 x orthographicSize units (10 by
//                  default), whatever the aspect.
//   canvas units   a canvas is always referenceWidth x referenceHeight (1920 x 1080) units,
//                  origin at its centre, y up (the space a root canvas's children lay out
//                  in). It is scaled to fit the screen with its aspect kept: on a wider
//                  screen it is pillarboxed, on a taller one letterboxed. One canvas unit is
//                  scaleFactor() pixels, so on a 16:9 screen 1080 canvas units are exactly
//                  the 10 world units of the camera's height.
// The "top-left canvas" variant measures canvas units from the canvas's top-left corner with
// y down, as UI layouts are usually described (a 1920 x 1080 sheet).
class ScreenMapping {
 public:
  static constexpr float kReferenceWidth = 1920, kReferenceHeight = 1080;

  ScreenMapping() = default;
  ScreenMapping(int screenWidth, int screenHeight, float orthographicSize = 5, Vec2 cameraPosition = {});

  float screenWidth() const { return width_; }
  float screenHeight() const { return height_; }
  float orthographicSize() const { return ortho_; }
  Vec2 cameraPosition() const { return camera_; }

  float scaleFactor() const;          // pixels per canvas unit
  float pixelsPerWorldUnit() const;   // screen height / (2 x orthographic size)
  float worldUnitsPerCanvasUnit() const { return scaleFactor() / pixelsPerWorldUnit(); }
  // The canvas's area on the screen, in pixels (x, y its top-left corner here).
  Rect canvasScreenRect() const;

  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  Vec2 CanvasToScreen(Vec2 canvas) const;
  Vec2 ScreenToCanvas(Vec2 screen) const;
  Vec2 CanvasToWorld(Vec2 canvas) const;
  Vec2 WorldToCanvas(Vec2 world) const;
  Vec2 TopLeftCanvasToScreen(Vec2 topLeftCanvas) const;
  Vec2 ScreenToTopLeftCanvas(Vec2 screen) const;

 private:
  float width_ = kReferenceWidth, height_ = kReferenceHeight;
  float ortho_ = 5;
  Vec2 camera_;
};

}  // namespace engine
