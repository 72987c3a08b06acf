#pragma once
#include <string>

#include "engine/camera/camera_system.hpp"

namespace engine {

// A camera system with one front-facing device showing a moving, recognisable test picture
// at the requested size (see DrawSyntheticPicture). Needs no hardware and no display.
class SyntheticCamera : public CameraSystem {
 public:
  static constexpr const char* kDefaultName = "Synthetic Camera";

  explicit SyntheticCamera(Log& log, std::string name = kDefaultName, bool mirrored = false)
      : CameraSystem(log), name_(std::move(name)), mirrored_(mirrored) {}

  std::vector<WebCamDevice> devices() override { return {{name_, true}}; }

 protected:
  std::unique_ptr<WebCamSource> CreateSource(const std::string& device, int width, int height, int fps) override;

 private:
  std::string name_;
  bool mirrored_;
};

}  // namespace engine
