/*
 * Runs queued picture jobs one at a time on a single worker thread. Preload adds a job under the
 * mutex and wakes Work, which takes jobs in order and runs each with the mutex released, so
 * Preload never waits for a decode. busy_ marks the job that has left the queue but not ended,
 * which Finish must wait for too.
 */
#include "engine/store/picture_preloader.hpp"

#include <string>

#include "engine/image/texture.hpp"
#include "engine/image/texture_ahead.hpp"
#include "engine/log/log.hpp"

namespace engine {

PicturePreloader::~PicturePreloader() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void PicturePreloader::Preload(const std::shared_ptr<Texture>& texture) {
  // Queue() is tested last because it changes the job's state: once it says yes, the job has to be
  // pushed.
  if (!texture || texture->decoded() || !texture->ahead() || !texture->ahead()->Queue()) return;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(texture->ahead());
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  wake_.notify_one();
}

void PicturePreloader::Finish() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

void PicturePreloader::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
    if (stop_) break;
    std::shared_ptr<TextureAhead> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    const std::string why = job->Run();
    if (!why.empty()) log_.Error("Resource store: cannot prepare " + why + " ahead; it is decoded when first drawn");
    job.reset();  // what it made stays with the texture, if that is still there
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace engine
