#include "app/lazy_video_backend.hpp"

#include "app/plugin_loader.hpp"
#include "engine/video/null_video_backend.hpp"

namespace kiblo {

std::unique_ptr<engine::VideoStream> LazyVideoBackend::Open(const std::string& source) {
  if (!tried_) {
    tried_ = true;
    using Make = engine::VideoBackend* (*)();
    if (auto make = reinterpret_cast<Make>(PluginLoader::Find("video", "kiblo_make_video_backend", log_)))
      backend_.reset(make());
    if (!backend_) backend_ = std::make_unique<engine::NullVideoBackend>();
  }
  return backend_->Open(source);
}

}  // namespace kiblo
