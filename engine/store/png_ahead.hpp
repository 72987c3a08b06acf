#pragma once
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/texture.hpp"
#include "engine/store/packed_png.hpp"

namespace engine {

// A palette PNG file read and unpacked ahead (see TextureAhead), for its texture's decoders:
// its rows then cost a table look-up a pixel instead of decompressing the file again.
class PngAhead final : public TextureAhead {
 public:
  PngAhead(std::filesystem::path file, int width, int height)
      : file_(std::move(file)), width_(width), height_(height) {}

  bool Queue() override;
  std::string Run() override;
  void Drop() override;

  // Main thread. The pixels from what was unpacked ahead, band by band or whole; false (and
  // nothing handed out) when there is none: the caller reads the file as ever. Work still
  // queued is called off then; work under way is waited for, being nearer its end than a
  // new start would be.
  bool Rows(const Texture::RowSink& sink);
  bool Pixels(std::vector<uint8_t>& rgba);
  // Whether the unpacked pixels are held now.
  bool prepared();

 private:
  enum class State { Idle, Queued, Running, Ready, Failed };
  // The unpacked pixels, or null; called with the lock held.
  const PackedPng* Take(std::unique_lock<std::mutex>& lock);

  const std::filesystem::path file_;
  const int width_, height_;
  std::mutex mutex_;
  std::condition_variable done_;
  State state_ = State::Idle;
  bool discard_ = false;  // Drop came while running
  std::optional<PackedPng> packed_;
};

}  // namespace engine
