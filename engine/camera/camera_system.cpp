/*
 * Hands out camera feeds and keeps them by weak reference, so a feed lives as long as its caller
 * holds it; Poll drops expired entries before refreshing the others.
 */
#include "engine/camera/camera_system.hpp"

#include <algorithm>

namespace engine {

std::shared_ptr<WebCam> CameraSystem::Open(const std::string& device, int width, int height, int fps) {
  // Negative requests become 0, the device's choice.
  width = std::max(0, width);
  height = std::max(0, height);
  fps = std::max(0, fps);
  auto feed = std::make_shared<WebCam>(device, width, height, fps, CreateSource(device, width, height, fps), log_);
  feeds_.push_back(feed);
  return feed;
}

void CameraSystem::Poll(double now) {
  std::erase_if(feeds_, [](const std::weak_ptr<WebCam>& f) { return f.expired(); });
  for (const auto& weak : feeds_) {
    if (auto feed = weak.lock()) feed->Refresh(now);
  }
}

}  // namespace engine
