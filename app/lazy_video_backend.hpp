#pragma once
#include <memory>
#include <string>

#include "engine/video/video_backend.hpp"

namespace engine {
class Log;
}

namespace kiblo {

// The FFmpeg video backend, loaded from its module when a video opens and let go again
// (with the libraries it pulled in, and the memory their decoding left free) once the last
// of its streams is closed: the intro plays once, then the game runs without them. When
// the module cannot be loaded, videos go to the null backend, which never prepares them.
class LazyVideoBackend : public engine::VideoBackend {
 public:
  // `waitForPictures`: every stream's SetWaitForPictures (runs on a game clock).
  explicit LazyVideoBackend(engine::Log& log, bool waitForPictures = false);
  std::unique_ptr<engine::VideoStream> Open(const std::string& source) override;

  // The module is loaded now.
  bool loaded() const;

 private:
  struct Module;
  class Stream;
  std::shared_ptr<Module> module_;  // shared with the open streams, which may outlive this
  bool wait_for_pictures_;
};

}  // namespace kiblo
