#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/web_cam.hpp"
#include "engine/camera/web_cam_device.hpp"
#include "engine/camera/web_cam_source.hpp"

namespace engine {

class Log;

// The cameras of the machine and the feeds opened on them. The desktop build uses V4L2 or
// the synthetic camera; main thread only.
class CameraSystem {
 public:
  explicit CameraSystem(Log& log) : log_(log) {}
  virtual ~CameraSystem() = default;
  CameraSystem(const CameraSystem&) = delete;
  CameraSystem& operator=(const CameraSystem&) = delete;

  // The capture devices present now, in a stable order.
  virtual std::vector<WebCamDevice> devices() = 0;

  // A feed on the named device asking for this size and rate (0: the device's choice). It
  // captures only once played. A feed on an unknown device is made all the same, and logs
  // and stays dark when played.
  std::shared_ptr<WebCam> Open(const std::string& device, int width, int height, int fps = 0);

  // Once per frame with the app's real time: every feed still owned takes its newest
  // picture; feeds no one owns any more are forgotten.
  void Poll(double now);

 protected:
  // The picture producer for a device; null when there is no such device.
  virtual std::unique_ptr<WebCamSource> CreateSource(const std::string& device, int width, int height,
                                                     int fps) = 0;
  Log& log() { return log_; }

 private:
  Log& log_;
  std::vector<std::weak_ptr<WebCam>> feeds_;
};

}  // namespace engine
