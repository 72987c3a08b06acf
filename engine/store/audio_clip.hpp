#pragma once
#include <filesystem>
#include <string>

namespace engine {

// A sound file of the content folder. The audio backend plays `file`; the length and format
// are read from WAV or Ogg headers when the file has them (zero when unknown).
struct AudioClip {
  std::string name;            // asset name, file name without extension
  std::string path;            // asset path with extension
  std::filesystem::path file;  // full path on disk
  double length = 0;           // seconds
  int channels = 0;
  int frequency = 0;  // samples per second
};

}  // namespace engine
