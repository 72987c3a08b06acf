#pragma once

#include <filesystem>

namespace kiblo::gen {

// The background music: a gentle music-box tune over soft bass, written as a WAV that
// loops without a seam (the echo's tail wraps round to the start).
class MusicBox {
 public:
  static constexpr int kRate = 22050;
  static void write_bgm(const std::filesystem::path& wav);
};

}  // namespace kiblo::gen
