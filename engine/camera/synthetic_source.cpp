/*
 * Times the synthetic picture: TakeFrame turns calls down until the next picture is due, then
 * draws it for the seconds since the first call after Start.
 */
#include "engine/camera/synthetic_source.hpp"

#include <algorithm>

#include "engine/camera/synthetic_picture.hpp"

namespace engine {

namespace {
constexpr int kDefaultWidth = 640, kDefaultHeight = 480, kDefaultFps = 30;
constexpr int kMaxSide = 4096;
}  // namespace

SyntheticSource::SyntheticSource(int width, int height, int fps, bool mirrored)
    : width_(width > 0 ? std::min(width, kMaxSide) : kDefaultWidth),
      height_(height > 0 ? std::min(height, kMaxSide) : kDefaultHeight),
      interval_(1.0 / (fps > 0 ? std::min(fps, 120) : kDefaultFps)),
      mirrored_(mirrored) {}

bool SyntheticSource::Start() {
  started_ = true;
  first_ = true;
  return true;
}

bool SyntheticSource::TakeFrame(WebCamFrame& frame, double now) {
  if (!started_) return false;
  if (first_) {
    first_ = false;
    start_time_ = now;
    next_time_ = now;
  }
  // The tolerance lets a picture through when summing intervals has rounded its due time slightly
  // above now.
  if (now + 1e-9 < next_time_) return false;
  // Keep the rate steady, but do not rush to catch up after a long pause.
  next_time_ = std::max(next_time_ + interval_, now);
  frame.width = width_;
  frame.height = height_;
  DrawSyntheticPicture(frame, now - start_time_);
  return true;
}

}  // namespace engine
