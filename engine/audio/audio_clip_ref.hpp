#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Which sound an audio source plays: the clip's file and its asset name (for log lines).
struct AudioClipRef {
  std::filesystem::path file;
  std::string name;

  bool empty() const { return file.empty(); }
  bool operator==(const AudioClipRef&) const = default;
};

}  // namespace engine
