#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

class Log;
class Texture;
class TextureAhead;

// Prepares pictures on a worker thread ahead of their first drawing (see TextureAhead): a
// picture that shows when a video ends is read and unpacked while the video plays, so the
// frame that first draws it costs less. The worker starts with the first picture and runs
// until the preloader goes; work still queued then is never done, work under way is
// finished first. Main thread only.
class PicturePreloader {
 public:
  explicit PicturePreloader(Log& log) : log_(log) {}
  ~PicturePreloader();
  PicturePreloader(const PicturePreloader&) = delete;
  PicturePreloader& operator=(const PicturePreloader&) = delete;

  // Queues the texture's work ahead; nothing when it has none (its pixels are its own, or
  // its file is no palette PNG) or it is queued, under way or done. A picture that cannot be
  // prepared (gone, broken) gets an error line, and is decoded when drawn as any other is.
  void Preload(const std::shared_ptr<Texture>& texture);
  // Waits until no work is queued or under way (for tests and benchmarks).
  void Finish();

 private:
  void Work();

  Log& log_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::shared_ptr<TextureAhead>> jobs_;
  bool busy_ = false, stop_ = false;
  std::thread worker_;
};

}  // namespace engine
