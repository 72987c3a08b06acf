#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/video/video_stream.hpp"

struct AVFrame;
struct SwsContext;

namespace engine {

// One video decoded ahead on its own thread into a small queue of decoded frames; the main
// thread takes the frame due at the playback position and converts it straight into the
// target texture. The queue holds the decoder's own frames (about a third of an RGBA
// picture each, in the decoder's buffer pool), no picture-sized copies. Prepared once the
// first picture is decoded, so a file that opens but does not decode never prepares.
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
  void SetWaitForPictures(bool wait) override { wait_ = wait; }

  // Frames decoded ahead, at most: enough to ride out a slow frame.
  static constexpr size_t kQueueSize = 2;

 private:
  struct FreeFrame {
    void operator()(AVFrame* f) const;
  };
  struct FreeScaler {
    void operator()(SwsContext* s) const;
  };
  using Frame = std::unique_ptr<AVFrame, FreeFrame>;
  struct Picture {
    double time = 0;
    uint64_t generation = 0;
    Frame frame;
  };
  void Run();
  // Queues a decoded frame, waiting for room; false when stopping or rewound meanwhile.
  bool Queue(Picture picture, bool first);
  void Fail(std::string why);
  // Converts `frame` to RGBA into `target`, scaled to its size; false when it cannot.
  bool Convert(const AVFrame& frame, Texture& target);

  const std::string source_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Picture> queue_;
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
  bool wait_ = false;                               // main thread: state, Present
  std::unique_ptr<SwsContext, FreeScaler> scaler_;  // main thread: Present
  std::vector<uint8_t> resized_;                    // main thread: a picture for a texture of another size
  std::vector<uint8_t> padded_;                     // main thread: the scaler's output rows (ScaleToRgba)
  std::thread thread_;
};

}  // namespace engine
