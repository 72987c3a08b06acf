#pragma once
#include <string>

#include "engine/video/null_video_backend.hpp"
#include "engine/video/video_stream.hpp"

namespace engine {

// A stream of the null backend: one plain picture, timed by the player's position.
class NullVideoStream final : public VideoStream {
 public:
  // A null `clip` makes a stream that fails like a file that cannot be opened.
  NullVideoStream(std::string source, const NullVideoBackend::Clip* clip);

  VideoStreamState state() override;
  std::string error() const override { return error_; }
  int width() const override { return clip_.width; }
  int height() const override { return clip_.height; }
  double length() const override { return clip_.length; }
  double frameRate() const override { return clip_.frameRate; }
  bool Present(double position, Texture& target) override;
  bool Finished(double position) override { return position >= clip_.length; }
  void Rewind() override { shown_ = false; }

 private:
  NullVideoBackend::Clip clip_;
  bool found_;
  int looks_ = 0;
  bool shown_ = false;
  std::string error_;
};

}  // namespace engine
