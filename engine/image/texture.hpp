#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/image/texture_ahead.hpp"

namespace engine {

// Pixels on the CPU, RGBA 8 bits per channel, rows from the top. Backends upload them when
// drawing and watch `version` to know when to upload again.
//
// A texture can also be made with only its size and a decoder: its pixels are then made on
// first use. The game's catalogue holds hundreds of pictures and shows a few at a time, so
// decoding them all at start would cost seconds and hundreds of megabytes. Such a texture
// can also give its pixels up again (ReleasePixels) once a backend holds its own copy; they
// are decoded anew when next asked for. Main thread only.
class Texture {
 public:
  using Decoder = std::function<std::vector<uint8_t>()>;

  Texture(int width, int height) : width_(width), height_(height), pixels_(Bytes(width, height)) {}
  Texture(int width, int height, std::vector<uint8_t> rgba)
      : width_(width), height_(height), pixels_(std::move(rgba)) {}
  // Pixels made by `decode` on first use (and again after ReleasePixels); a decoder that
  // fails (returns the wrong size) leaves the texture transparent.
  Texture(int width, int height, Decoder decode)
      : width_(width),
        height_(height),
        pixels_(decode ? 0 : Bytes(width, height)),
        decode_(std::move(decode)),
        pending_(decode_ != nullptr) {}

  int width() const { return width_; }
  int height() const { return height_; }
  // Whether the pixels exist now (false before the decoder has run, or after a release).
  bool decoded() const { return !pending_; }
  // Whether ReleasePixels can drop the pixels: they came from a decoder and were not edited.
  bool releasable() const { return static_cast<bool>(decode_); }
  // The pixels, decoded first if needed. The reference lasts until the next ReleasePixels.
  const std::vector<uint8_t>& pixels() const {
    Decode();
    return pixels_;
  }
  // Writable pixels; bumps the version so backends upload again. The texture keeps what is
  // written: it is no longer releasable.
  std::vector<uint8_t>& EditPixels() {
    Decode();
    Own();
    return pixels_;
  }
  void SetPixels(std::vector<uint8_t> rgba) {
    pixels_ = std::move(rgba);
    pending_ = false;
    Own();
  }
  // Drops the pixels of a releasable texture (the version stays: they will decode the same)
  // and says whether it is one; any other keeps its pixels.
  bool ReleasePixels() {
    if (ahead_) ahead_->Drop();
    if (!decode_ || pending_) return decode_ != nullptr;
    std::vector<uint8_t>().swap(pixels_);
    pending_ = true;
    return true;
  }
  // Alpha of a pixel (x from the left, y from the top), 0..1; 0 outside. A released texture
  // answers from an alpha-only copy, made on the first hit test, a quarter of the pixels.
  float AlphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const size_t at = static_cast<size_t>(y) * width_ + x;
    if (!pending_) return pixels_[at * 4 + 3] / 255.0f;
    if (alpha_.empty()) {
      Decode();
      alpha_.resize(pixels_.size() / 4);
      for (size_t i = 0; i < alpha_.size(); ++i) alpha_[i] = pixels_[i * 4 + 3];
      std::vector<uint8_t>().swap(pixels_);
      pending_ = true;
    }
    return alpha_[at] / 255.0f;
  }
  uint64_t version() const { return version_; }
  // Every pixel is fully opaque (a video frame just written): backends need not look at the
  // alpha to know it. Set after an edit; the next edit clears it.
  bool opaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }

  // Rows handed out a band at a time: `rows` rows of RGBA from row `y` (from the top).
  using RowSink = std::function<void(int y, int rows, const uint8_t* rgba)>;
  // Makes the pixels band by band into a sink without holding them whole; false when it
  // cannot (nothing or only some rows were handed out then).
  using RowDecoder = std::function<bool(const RowSink&)>;
  // For a texture made with a decoder: how its pixels can also be made band by band.
  void SetRowDecoder(RowDecoder rows) {
    if (decode_) rows_ = std::move(rows);
  }
  // For a backend that keeps its own copy: when the pixels are not held now and can be made
  // band by band, hands them to `sink` that way, so a large picture is never held twice.
  // False when it did not (the pixels are held, or could not be made so): use pixels().
  bool StreamRows(const RowSink& sink) const { return pending_ && rows_ && rows_(sink); }

  // For a texture made with a decoder: work that makes its pixels cheaper to make and may be
  // done ahead on a worker thread (see TextureAhead); its decoders use the result. What it
  // made is let go by ReleasePixels.
  void SetAhead(std::shared_ptr<TextureAhead> ahead) {
    if (decode_) ahead_ = std::move(ahead);
  }
  // Null when there is none (the pixels are the texture's own, or nothing can be done ahead).
  const std::shared_ptr<TextureAhead>& ahead() const { return ahead_; }

 private:
  static size_t Bytes(int width, int height) {
    return width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0;
  }
  void Decode() const {
    if (!pending_) return;
    pending_ = false;
    pixels_ = decode_();
    if (pixels_.size() != Bytes(width_, height_)) pixels_.assign(Bytes(width_, height_), 0);
  }
  void Own() {
    opaque_ = false;
    if (ahead_) ahead_->Drop();
    ahead_.reset();
    decode_ = nullptr;
    rows_ = nullptr;
    std::vector<uint8_t>().swap(alpha_);
    ++version_;
  }

  int width_, height_;
  mutable std::vector<uint8_t> pixels_;
  mutable std::vector<uint8_t> alpha_;  // of a released texture, for hit tests
  Decoder decode_;
  RowDecoder rows_;
  std::shared_ptr<TextureAhead> ahead_;
  mutable bool pending_ = false;  // the pixels are to be made by decode_
  bool opaque_ = false;
  uint64_t version_ = 1;
};

}  // namespace engine
