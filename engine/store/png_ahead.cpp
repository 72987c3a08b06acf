/*
 * Unpacks a palette PNG in one call and serves its pixels as RGBA in later ones, with state_ as
 * the hand-over between threads. Queue marks the work, Run reads the file with the mutex released
 * and stores the outcome, and Rows and Pixels fetch it through Take. A Drop during a run only sets
 * discard_, and Run then throws its own result away.
 */
#include "engine/store/png_ahead.hpp"

#include <algorithm>
#include <fstream>

namespace engine {

bool PngAhead::Queue() {
  std::lock_guard lock(mutex_);
  if (state_ != State::Idle) return false;
  state_ = State::Queued;
  return true;
}

std::string PngAhead::Run() {
  {
    std::lock_guard lock(mutex_);
    if (state_ != State::Queued) return {};  // called off, or done by another run
    state_ = State::Running;
  }
  std::string why;
  std::optional<PackedPng> packed;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file_, ec);
  std::ifstream in(file_, std::ios::binary);
  std::vector<uint8_t> bytes(ec ? 0 : static_cast<size_t>(size));  // one block, read at once
  if (ec || !in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    why = "the file is gone or cannot be read";
  } else {
    packed = PackedPng::Read(bytes, width_, height_, &why);
  }
  const bool ok = packed.has_value();
  std::lock_guard lock(mutex_);
  if (discard_) {
    discard_ = false;
    state_ = State::Idle;
  } else {
    // Failed stays until Drop sets Idle again, so Queue refuses a broken file instead of trying it
    // over and over.
    state_ = ok ? State::Ready : State::Failed;
    packed_ = std::move(packed);
  }
  done_.notify_all();
  return ok ? std::string() : "the picture " + file_.string() + " (" + why + ")";
}

void PngAhead::Drop() {
  std::lock_guard lock(mutex_);
  if (state_ == State::Running) {
    discard_ = true;
    return;
  }
  state_ = State::Idle;
  packed_.reset();
}

bool PngAhead::prepared() {
  std::lock_guard lock(mutex_);
  return state_ == State::Ready;
}

const PackedPng* PngAhead::Take(std::unique_lock<std::mutex>& lock) {
  // Run finds Idle when its turn comes and returns at once, so the caller need not wait for the
  // jobs queued before this one.
  if (state_ == State::Queued) state_ = State::Idle;
  done_.wait(lock, [&] { return state_ != State::Running; });
  return state_ == State::Ready ? &*packed_ : nullptr;
}

bool PngAhead::Rows(const Texture::RowSink& sink) {
  std::unique_lock lock(mutex_);
  const PackedPng* packed = Take(lock);
  lock.unlock();  // ready: only the main thread changes it now
  if (!packed) return false;
  // A band of about 256 kB, as the file's rows are streamed.
  const int band = std::max(1, std::min(height_, (256 * 1024) / (width_ * 4)));
  std::vector<uint8_t> rgba(static_cast<size_t>(band) * static_cast<size_t>(width_) * 4);
  for (int y = 0; y < height_; y += band) {
    // The last band may be shorter: 600 rows at width 1024 make nine bands of 64 and one of 24.
    const int rows = std::min(band, height_ - y);
    packed->Expand(y, rows, rgba.data());
    // packed points into packed_, so the sink must not call Drop while bands are left.
    sink(y, rows, rgba.data());
  }
  return true;
}

bool PngAhead::Pixels(std::vector<uint8_t>& rgba) {
  std::unique_lock lock(mutex_);
  const PackedPng* packed = Take(lock);
  lock.unlock();
  if (!packed) return false;
  rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  packed->Expand(0, height_, rgba.data());
  return true;
}

}  // namespace engine
