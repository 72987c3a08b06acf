#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/video/video_stream.hpp"

namespace engine {

// One video decoded ahead on its own thread into a small queue of RGBA pictures; the main
// thread takes the picture due at the playback position. Prepared once the first picture
// is decoded, so a file that opens but does not decode never prepares.
class FfmpegVideoStream final : public VideoStream {
 public:
  explicit FfmpegVideoStream(std::string source);
  ~FfmpegVideoStream() override;  // stops the decoder and waits for it
  FfmpegVideoStream(const FfmpegVideoStream&) = delete;
  FfmpegVideoStream& operator=(const FfmpegVideoStream&) = delete;

  VideoStreamState state() override;
  std::string error() const override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  double length() const override { return length_; }
  double frameRate() const override { return frame_rate_; }
  bool Present(double position, Texture& target) override;
  bool Finished(double position) override;
  void Rewind() override;

  // Pictures decoded ahead, at most: enough to ride out a slow frame, each one a whole RGBA
  // picture.
  static constexpr size_t kQueueSize = 2;

 private:
  struct Picture {
    double time = 0;
    uint64_t generation = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
  };
  void Run();
  // Queues a converted picture, waiting for room; false when stopping or rewound meanwhile.
  bool Queue(Picture picture, bool first);
  std::vector<uint8_t> TakeBuffer();
  void Fail(std::string why);

  const std::string source_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Picture> queue_;
  std::vector<std::vector<uint8_t>> spare_;  // buffers of shown pictures, reused
  VideoStreamState state_ = VideoStreamState::Preparing;
  std::string error_;
  uint64_t generation_ = 0;  // bumped by Rewind: older pictures are dropped
  bool rewind_ = false;
  bool decoded_all_ = false;  // the decoder reached the end for the current generation
  double shown_until_ = 0;    // end time of the last picture presented
  std::atomic<bool> stop_{false};
  // Written by the decoder before it reports Prepared, read after.
  int width_ = 0, height_ = 0;
  double length_ = 0, frame_rate_ = 0;
  std::thread thread_;
};

}  // namespace engine
