#include "app/lazy_video_backend.hpp"

#include <malloc.h>

#include "app/plugin_loader.hpp"
#include "engine/video/null_video_backend.hpp"
#include "engine/video/video_stream.hpp"

namespace kiblo {

// One backend module, loaded on demand and let go once its last stream is closed.
struct LazyVideoBackend::Module {
  Module(engine::Log& l, const char* n, const char* s) : log(l), name(n), symbol(s) {}
  ~Module() { Unload(); }
  engine::Log& log;
  const char* name;    // libkiblo-<name>.so
  const char* symbol;  // its maker
  std::unique_ptr<engine::VideoBackend> backend;
  void* handle = nullptr;
  int open = 0;         // streams of the backend still alive
  bool failed = false;  // the module cannot be loaded: not tried again

  bool Load() {
    if (backend || failed) return backend != nullptr;
    using Make = engine::VideoBackend* (*)();
    if (auto make = reinterpret_cast<Make>(PluginLoader::Find(name, symbol, log, &handle))) backend.reset(make());
    if (!backend) {
      failed = true;
      PluginLoader::Close(handle);
      handle = nullptr;
    }
    return backend != nullptr;
  }
  void Unload() {
    if (!backend) return;
    backend.reset();
    PluginLoader::Close(handle);
    handle = nullptr;
    // The decoders' freed pictures and buffers go back to the system.
    malloc_trim(0);
  }
};

struct LazyVideoBackend::Modules {
  explicit Modules(engine::Log& log)
      : h264(log, "h264", "kiblo_make_h264_video_backend"), ffmpeg(log, "video", "kiblo_make_video_backend") {}
  Module h264;    // plain H.264 MP4 files, with a small library
  Module ffmpeg;  // everything else
  engine::NullVideoBackend none;
};

// A stream of a module's backend: the module stays loaded while one lives.
class LazyVideoBackend::Stream final : public engine::VideoStream {
 public:
  Stream(std::shared_ptr<Modules> modules, Module& module, std::unique_ptr<engine::VideoStream> inner)
      : modules_(std::move(modules)), module_(module), inner_(std::move(inner)) {
    ++module_.open;
  }
  ~Stream() override {
    inner_.reset();  // the module's code: before the module can go
    if (--module_.open == 0) module_.Unload();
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
  std::shared_ptr<Modules> modules_;  // keeps module_ alive
  Module& module_;
  std::unique_ptr<engine::VideoStream> inner_;
};

LazyVideoBackend::LazyVideoBackend(engine::Log& log, bool waitForPictures)
    : modules_(std::make_shared<Modules>(log)), wait_for_pictures_(waitForPictures) {}

bool LazyVideoBackend::loaded() const { return modules_->h264.backend || modules_->ffmpeg.backend; }
bool LazyVideoBackend::ffmpegLoaded() const { return modules_->ffmpeg.backend != nullptr; }

std::unique_ptr<engine::VideoStream> LazyVideoBackend::Open(const std::string& source) {
  for (Module* m : {&modules_->h264, &modules_->ffmpeg}) {
    if (!m->Load()) continue;
    std::unique_ptr<engine::VideoStream> inner = m->backend->Open(source);
    if (!inner) {
      if (m->open == 0) m->Unload();
      continue;  // the small decoder does not play it: FFmpeg may
    }
    inner->SetWaitForPictures(wait_for_pictures_);
    return std::make_unique<Stream>(modules_, *m, std::move(inner));
  }
  // When FFmpeg's module cannot be loaded, videos go to the null backend, which never
  // prepares them.
  if (modules_->ffmpeg.failed) return modules_->none.Open(source);
  return nullptr;
}

}  // namespace kiblo
