#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/camera/web_cam_source.hpp"

namespace engine {

class Log;

// One V4L2 device capturing RGB pictures on a thread of its own; the newest picture waits
// for the main thread's TakeFrame, older ones are dropped.
class V4l2Source : public WebCamSource {
 public:
  // A width, height or rate of 0 leaves the choice to the device.
  V4l2Source(std::filesystem::path node, int width, int height, int fps, Log& log);
  ~V4l2Source() override;
  V4l2Source(const V4l2Source&) = delete;
  V4l2Source& operator=(const V4l2Source&) = delete;

  bool Start() override;
  void Stop() override;
  bool TakeFrame(WebCamFrame& frame, double now) override;

 private:
  void Capture();

  std::filesystem::path node_;
  int requested_width_, requested_height_, requested_fps_;
  Log& log_;
  int fd_ = -1;
  int width_ = 0, height_ = 0;
  uint32_t stride_ = 0, image_bytes_ = 0;
  std::thread thread_;
  std::atomic<bool> running_{false};

  std::mutex mutex_;  // guards the two fields below
  std::vector<uint8_t> ready_;  // RGBA of the newest picture
  bool fresh_ = false;
};

}  // namespace engine
