#include "engine/backend/video/ffmpeg_video_backend.hpp"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include "engine/backend/video/ffmpeg_video_stream.hpp"

namespace engine {

FfmpegVideoBackend::FfmpegVideoBackend() {
  av_log_set_level(AV_LOG_ERROR);  // our own log line says which file failed and why
  avformat_network_init();
}

std::unique_ptr<VideoStream> FfmpegVideoBackend::Open(const std::string& source) {
  return std::make_unique<FfmpegVideoStream>(source);
}

}  // namespace engine
