#pragma once
#include <memory>
#include <string>

#include "engine/video/video_stream.hpp"

namespace engine {

// Opens video sources for the video players. The app holds one.
class VideoBackend {
 public:
  virtual ~VideoBackend() = default;
  // Starts opening `source` (a file path or an address) and returns at once; the stream
  // reports when it is prepared or has failed. Never null.
  virtual std::unique_ptr<VideoStream> Open(const std::string& source) = 0;
};

}  // namespace engine
