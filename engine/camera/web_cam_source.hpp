#pragma once
#include "engine/camera/web_cam_frame.hpp"

namespace engine {

// What produces a feed's pictures: a device backend or the synthetic picture. All calls
// come from the main thread; a source that captures on a thread of its own hands pictures
// over in TakeFrame.
class WebCamSource {
 public:
  virtual ~WebCamSource() = default;
  // Begins producing pictures; false when the device cannot be started (the source logs why).
  virtual bool Start() = 0;
  // Stops producing; the next Start begins again.
  virtual void Stop() = 0;
  // Once per frame while started, with the app's real time in seconds: when a picture newer
  // than the last one taken is ready, puts it into `frame` (whose buffer it may reuse) and
  // returns true.
  virtual bool TakeFrame(WebCamFrame& frame, double now) = 0;
  // Whether the pictures it delivers are upside down.
  virtual bool verticallyMirrored() const { return false; }
  // Degrees the pictures must be turned to stand upright (a phone's sensor sits sideways;
  // desktop cameras deliver them upright).
  virtual int rotationAngle() const { return 0; }
};

}  // namespace engine
