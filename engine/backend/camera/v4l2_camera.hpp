#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "engine/camera/camera_system.hpp"

namespace engine {

// The capture devices of Video4Linux2 (/dev/video*), read through libv4l2, which converts
// whatever the device sends to RGB. A desktop webcam faces its user, so every device is
// listed as front facing.
class V4l2Camera : public CameraSystem {
 public:
  // `device_folder` is where the video nodes are looked for.
  explicit V4l2Camera(Log& log, std::filesystem::path device_folder = "/dev");

  // Devices that can capture, by their driver-given name; a name shared by several devices
  // gets the node's path appended to tell them apart.
  std::vector<WebCamDevice> devices() override;

 protected:
  std::unique_ptr<WebCamSource> CreateSource(const std::string& device, int width, int height, int fps) override;

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::filesystem::path> nodes_;  // name -> node, from the last listing
};

}  // namespace engine
