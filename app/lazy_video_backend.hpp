#pragma once
#include <memory>

#include "engine/video/video_backend.hpp"

namespace engine {
class Log;
}

namespace kiblo {

// The FFmpeg video backend, loaded from its module when the first video opens. When the
// module cannot be loaded, videos go to the null backend, which never prepares them.
class LazyVideoBackend : public engine::VideoBackend {
 public:
  explicit LazyVideoBackend(engine::Log& log) : log_(log) {}
  std::unique_ptr<engine::VideoStream> Open(const std::string& source) override;

 private:
  engine::Log& log_;
  std::unique_ptr<engine::VideoBackend> backend_;
  bool tried_ = false;
};

}  // namespace kiblo
