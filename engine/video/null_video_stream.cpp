/*
 * Plays a canned clip: preparing ends by being asked twice, and the picture is written once until
 * Rewind allows it again.
 */
#include "engine/video/null_video_stream.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/image/texture.hpp"

namespace engine {

// The clip is copied, so the stream does not depend on the backend's map after construction.
NullVideoStream::NullVideoStream(std::string source, const NullVideoBackend::Clip* clip)
    : clip_(clip ? *clip : NullVideoBackend::Clip{}), found_(clip != nullptr) {
  if (!found_) error_ = "cannot open '" + source + "': no such video";
}

VideoStreamState NullVideoStream::state() {
  if (!found_) return VideoStreamState::Failed;
  return ++looks_ > 1 ? VideoStreamState::Prepared : VideoStreamState::Preparing;
}

bool NullVideoStream::Present(double /*position*/, Texture& target) {
  if (shown_) return false;
  shown_ = true;
  // Adding 0.5 rounds to nearest, so 0.5 gives 128.
  auto byte = [](float c) { return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
  const uint8_t rgba[4] = {byte(clip_.color.r), byte(clip_.color.g), byte(clip_.color.b), byte(clip_.color.a)};
  auto& px = target.EditPixels();
  for (size_t i = 0; i + 3 < px.size(); i += 4) std::copy(rgba, rgba + 4, px.begin() + static_cast<long>(i));
  return true;
}

}  // namespace engine
