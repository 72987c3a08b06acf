// The OpenH264 video backend as a module of its own: plain H.264 MP4 files (the intro) play
// without FFmpeg's libraries.
#include "engine/backend/video/open_h264_video_backend.hpp"

extern "C" __attribute__((visibility("default"))) engine::VideoBackend* kiblo_make_h264_video_backend() {
  return new engine::OpenH264VideoBackend();
}
