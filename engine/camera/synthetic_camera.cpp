/*
 * Builds a test picture source when the asked name matches the camera's own exactly; for another
 * name the null result makes a feed that never plays.
 */
#include "engine/camera/synthetic_camera.hpp"

#include "engine/camera/synthetic_source.hpp"

namespace engine {

std::unique_ptr<WebCamSource> SyntheticCamera::CreateSource(const std::string& device, int width, int height,
                                                            int fps) {
  if (device != name_) return nullptr;
  return std::make_unique<SyntheticSource>(width, height, fps, mirrored_);
}

}  // namespace engine
