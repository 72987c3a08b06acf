// The FFmpeg video backend as a module of its own, loaded when the first video opens.
#include "engine/backend/video/ffmpeg_video_backend.hpp"

extern "C" __attribute__((visibility("default"))) engine::VideoBackend* kiblo_make_video_backend() {
  return new engine::FfmpegVideoBackend();
}
