#pragma once
#include <filesystem>
#include <string>

namespace engine {

// A video file of the content folder; the video backend opens `file`.
struct VideoClip {
  std::string name;            // asset name, file name without extension
  std::string path;            // asset path with extension
  std::filesystem::path file;  // full path on disk
};

}  // namespace engine
