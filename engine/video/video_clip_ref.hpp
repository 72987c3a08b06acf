#pragma once
#include <filesystem>
#include <string>

namespace engine {

// A video clip of the content: its file and its asset name (for log lines).
struct VideoClipRef {
  std::filesystem::path file;
  std::string name;

  bool empty() const { return file.empty(); }
  bool operator==(const VideoClipRef&) const = default;
};

}  // namespace engine
