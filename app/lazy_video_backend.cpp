#include "app/lazy_video_backend.hpp"

#include <malloc.h>

#include "app/plugin_loader.hpp"
#include "engine/video/null_video_backend.hpp"
#include "engine/video/video_stream.hpp"

namespace kiblo {

struct LazyVideoBackend::Module {
  explicit Module(engine::Log& l) : log(l) {}
  ~Module() { Unload(); }
  engine::Log& log;
  std::unique_ptr<engine::VideoBackend> backend;
  void* handle = nullptr;
  int open = 0;          // streams of the backend still alive
  bool failed = false;   // the module cannot be loaded: the null backend for good
  engine::NullVideoBackend none;

  void Unload() {
    if (!backend) return;
    backend.reset();
    PluginLoader::Close(handle);
    handle = nullptr;
    // The decoder threads' freed pictures and buffers go back to the system.
    malloc_trim(0);
  }
};

// A stream of the module's backend: the module stays loaded while one lives.
class LazyVideoBackend::Stream final : public engine::VideoStream {
 public:
  Stream(std::shared_ptr<Module> module, std::unique_ptr<engine::VideoStream> inner)
      : module_(std::move(module)), inner_(std::move(inner)) {
    ++module_->open;
  }
  ~Stream() override {
    inner_.reset();  // the module's code: before the module can go
    if (--module_->open == 0) module_->Unload();
  }
  engine::VideoStreamState state() override { return inner_->state(); }
  std::string error() const override { return inner_->error(); }
  int width() const override { return inner_->width(); }
  int height() const override { return inner_->height(); }
  double length() const override { return inner_->length(); }
  double frameRate() const override { return inner_->frameRate(); }
  bool Present(double position, engine::Texture& target) override { return inner_->Present(position, target); }
  bool Finished(double position) override { return inner_->Finished(position); }
  void Rewind() override { inner_->Rewind(); }
  void SetWaitForPictures(bool wait) override { inner_->SetWaitForPictures(wait); }

 private:
  std::shared_ptr<Module> module_;
  std::unique_ptr<engine::VideoStream> inner_;
};

LazyVideoBackend::LazyVideoBackend(engine::Log& log, bool waitForPictures)
    : module_(std::make_shared<Module>(log)), wait_for_pictures_(waitForPictures) {}

bool LazyVideoBackend::loaded() const { return module_->backend != nullptr; }

std::unique_ptr<engine::VideoStream> LazyVideoBackend::Open(const std::string& source) {
  Module& m = *module_;
  if (!m.backend && !m.failed) {
    using Make = engine::VideoBackend* (*)();
    if (auto make = reinterpret_cast<Make>(PluginLoader::Find("video", "kiblo_make_video_backend", m.log, &m.handle)))
      m.backend.reset(make());
    if (!m.backend) {
      m.failed = true;
      PluginLoader::Close(m.handle);
      m.handle = nullptr;
    }
  }
  if (m.failed) return m.none.Open(source);
  std::unique_ptr<engine::VideoStream> inner = m.backend->Open(source);
  if (!inner) {
    if (m.open == 0) m.Unload();
    return nullptr;
  }
  inner->SetWaitForPictures(wait_for_pictures_);
  return std::make_unique<Stream>(module_, std::move(inner));
}

}  // namespace kiblo
