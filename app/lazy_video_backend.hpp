#pragma once
#include <memory>
#include <string>

#include "engine/video/video_backend.hpp"

namespace engine {
class Log;
}

namespace kiblo {

// The video backends, each loaded from its module when a video opens and let go again
// (with the libraries it pulled in, and the memory their decoding left free) once the last
// of its streams is closed: the intro plays once, then the game runs without them. A plain
// H.264 MP4 file (the intro) goes to the OpenH264 module, whose library is a few hundred
// kilobytes; anything else to FFmpeg's, which pulls in tens of megabytes. When FFmpeg's
// module cannot be loaded, such videos go to the null backend, which never prepares them.
class LazyVideoBackend : public engine::VideoBackend {
 public:
  // `waitForPictures`: every stream's SetWaitForPictures (runs on a game clock).
  explicit LazyVideoBackend(engine::Log& log, bool waitForPictures = false);
  std::unique_ptr<engine::VideoStream> Open(const std::string& source) override;

  // A module is loaded now; FFmpeg's is.
  bool loaded() const;
  bool ffmpegLoaded() const;

 private:
  struct Module;
  struct Modules;
  class Stream;
  std::shared_ptr<Modules> modules_;  // shared with the open streams, which may outlive this
  bool wait_for_pictures_;
};

}  // namespace kiblo
