#pragma once
#include <memory>
#include <string>

#include "engine/video/video_backend.hpp"

namespace engine {

// Videos that are MP4 files with a Constrained Baseline H.264 track (the game's own intro),
// decoded by OpenH264; Open gives null for any other source, which FFmpeg then plays.
class OpenH264VideoBackend final : public VideoBackend {
 public:
  std::unique_ptr<VideoStream> Open(const std::string& source) override;
};

}  // namespace engine
