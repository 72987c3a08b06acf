#pragma once
#include <memory>
#include <string>

#include "engine/video/video_backend.hpp"

namespace engine {

// Videos (MP4/H.264 and whatever else FFmpeg reads) decoded by FFmpeg on a thread per
// stream. Needs no window, so headless runs and tests use it as is. The audio track is not
// played.
class FfmpegVideoBackend final : public VideoBackend {
 public:
  FfmpegVideoBackend();
  std::unique_ptr<VideoStream> Open(const std::string& source) override;
};

}  // namespace engine
