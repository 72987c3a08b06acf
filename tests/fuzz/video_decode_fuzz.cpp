// A downloaded creative's video, opened and played as the game plays the in-house ads
// (engine::FfmpegVideoStream over the saved file): any bytes prepare into pictures of a sane
// size or fail with a reason, and nothing hangs or runs over its buffers. FFmpeg's own log is
// silenced once.
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

extern "C" {
#include <libavutil/log.h>
}

#include "engine/backend/video/ffmpeg_video_stream.hpp"
#include "engine/image/texture.hpp"

namespace {
constexpr long long kMostPixels = 3840LL * 2160;

std::filesystem::path File() {
  static const std::filesystem::path file = [] {
    av_log_set_level(AV_LOG_QUIET);
    av_log_set_callback([](void*, int, const char*, va_list) {});  // not even formatted
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return base / ("kiblo-video-fuzz-" + std::to_string(::getpid()) + ".mp4");
  }();
  return file;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = File();
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::FfmpegVideoStream stream(file.string());
  stream.SetWaitForPictures(true);  // state() waits for the decoder instead of polling
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (stream.state() == engine::VideoStreamState::Preparing && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  if (stream.state() == engine::VideoStreamState::Prepared) {
    const long long pixels = static_cast<long long>(stream.width()) * stream.height();
    if (stream.width() <= 0 || stream.height() <= 0 || pixels > kMostPixels) __builtin_trap();
    engine::Texture target(stream.width(), stream.height());
    for (int i = 0; i < 3; ++i) stream.Present(i / 30.0, target);
  } else if (stream.state() == engine::VideoStreamState::Failed && stream.error().empty()) {
    __builtin_trap();
  }
  return 0;
}
