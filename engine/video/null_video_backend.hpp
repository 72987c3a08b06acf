#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/math/vec.hpp"
#include "engine/video/video_backend.hpp"

namespace engine {

// Videos without decoding, for headless tests: a source registered with AddClip prepares
// at the second look (the frame after Prepare), shows a plain picture of the clip's colour
// and ends after its length; any other source fails as a file that cannot be opened.
class NullVideoBackend final : public VideoBackend {
 public:
  struct Clip {
    int width = 320;
    int height = 240;
    double length = 1.0;
    double frameRate = 30;
    Color color{1, 1, 1, 1};
  };
  void AddClip(const std::string& source, Clip clip) { clips_[source] = clip; }
  std::unique_ptr<VideoStream> Open(const std::string& source) override;

 private:
  std::map<std::string, Clip> clips_;
};

}  // namespace engine
