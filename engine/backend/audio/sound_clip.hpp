#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/audio/sample_format.hpp"

namespace engine {

// A short sound decoded whole, once, in the mixer's format (mono files stay mono), shared
// by every voice that plays it. Never changes once decoded.
class SoundClip {
 public:
  // Null, with `error` saying why, when the file cannot be read, is damaged anywhere, or
  // lasts longer than kMaxSeconds.
  static std::shared_ptr<const SoundClip> Decode(const std::filesystem::path& file, SampleFormat device,
                                                 std::string& error);

  const SampleFormat& format() const { return format_; }
  size_t frames() const { return format_.channels ? samples_.size() / static_cast<size_t>(format_.channels) : 0; }
  const int16_t* samples() const { return samples_.data(); }
  double seconds() const { return format_.rate ? static_cast<double>(frames()) / format_.rate : 0; }

  // A bound on what is decoded into memory, whatever a damaged header claims.
  static constexpr double kMaxSeconds = 600;

  // For building clips in memory.
  SoundClip(SampleFormat format, std::vector<int16_t> samples) : format_(format), samples_(std::move(samples)) {}

 private:
  SampleFormat format_;
  std::vector<int16_t> samples_;
};

}  // namespace engine
