#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Which sound an audio source plays: the clip's file, its asset name (for log lines) and,
// when the content knows it, its length (the resource store reads it from WAV and Ogg
// headers; the null audio system times clips by it).
struct AudioClipRef {
  std::filesystem::path file;
  std::string name;
  double length = 0;  // seconds, 0 when unknown

  bool empty() const { return file.empty(); }
  bool operator==(const AudioClipRef&) const = default;
};

}  // namespace engine
