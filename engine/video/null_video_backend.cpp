/*
 * Looks a source up among the added clips and opens a stream that fails when it is unknown.
 */
#include "engine/video/null_video_backend.hpp"

#include "engine/video/null_video_stream.hpp"

namespace engine {

std::unique_ptr<VideoStream> NullVideoBackend::Open(const std::string& source) {
  auto it = clips_.find(source);
  return std::make_unique<NullVideoStream>(source, it == clips_.end() ? nullptr : &it->second);
}

}  // namespace engine
