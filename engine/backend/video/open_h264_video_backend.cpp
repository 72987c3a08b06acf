/*
 * Passes the source on to OpenH264VideoStream, with no place for a refusal's reason.
 */
#include "engine/backend/video/open_h264_video_backend.hpp"

#include "engine/backend/video/open_h264_video_stream.hpp"

namespace engine {

std::unique_ptr<VideoStream> OpenH264VideoBackend::Open(const std::string& source) {
  return OpenH264VideoStream::Open(source, nullptr);
}

}  // namespace engine
