#pragma once
#include "engine/camera/web_cam_source.hpp"

namespace engine {

// Produces the synthetic test picture at a fixed size and rate, timed by the app's real time.
class SyntheticSource : public WebCamSource {
 public:
  SyntheticSource(int width, int height, int fps, bool mirrored);

  bool Start() override;
  void Stop() override { started_ = false; }
  bool TakeFrame(WebCamFrame& frame, double now) override;
  bool verticallyMirrored() const override { return mirrored_; }

 private:
  int width_, height_;
  double interval_;
  bool mirrored_;
  bool started_ = false;
  bool first_ = true;
  double start_time_ = 0, next_time_ = 0;
};

}  // namespace engine
