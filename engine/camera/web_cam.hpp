#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/web_cam_frame.hpp"
#include "engine/camera/web_cam_source.hpp"

namespace engine {

class Log;
class Texture;

// A camera feed: a texture that shows the device's newest picture. Made by
// CameraSystem::Open; captures only between Play and Stop; the device is released when the
// last owner lets go of it. Main thread only.
class WebCam {
 public:
  // `source` may be null: a feed on a device that does not exist, which never plays.
  WebCam(std::string device_name, int requested_width, int requested_height, int requested_fps,
         std::unique_ptr<WebCamSource> source, Log& log);
  ~WebCam();
  WebCam(const WebCam&) = delete;
  WebCam& operator=(const WebCam&) = delete;

  const std::string& deviceName() const { return device_name_; }
  int requestedWidth() const { return requested_width_; }
  int requestedHeight() const { return requested_height_; }
  int requestedFPS() const { return requested_fps_; }

  // Starts capturing; a device that cannot start is logged and the feed stays stopped.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }

  // The current picture's size: a 16 × 16 black placeholder until the first picture, so
  // ratios taken from it stay finite.
  int width() const;
  int height() const;
  // Degrees the picture must be turned to stand upright (the source's; 0 without one).
  int videoRotationAngle() const;
  bool videoVerticallyMirrored() const;
  // A new picture arrived in this frame's camera poll.
  bool didUpdateThisFrame() const { return did_update_; }

  // All pixels of the current picture: RGBA, rows from the top, width × height × 4 bytes.
  const std::vector<uint8_t>& GetPixels() const;
  // Copies the current picture into `texture`; false, and nothing written, when the sizes
  // differ.
  bool CopyTo(Texture& texture) const;
  // The texture that shows the live picture. It is updated in place while the size stays,
  // and replaced by a new texture when the size changes.
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  // The camera system's side: takes the source's newest picture. Once per frame.
  void Refresh(double now);

 private:
  std::string device_name_;
  int requested_width_, requested_height_, requested_fps_;
  std::unique_ptr<WebCamSource> source_;
  Log& log_;
  std::shared_ptr<Texture> texture_;
  WebCamFrame incoming_;
  bool playing_ = false;
  bool did_update_ = false;
  bool start_failure_logged_ = false;
};

}  // namespace engine
