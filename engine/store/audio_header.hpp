#pragma once
#include <filesystem>
#include <optional>

namespace engine {

// What a sound file's header tells without decoding it.
struct AudioHeader {
  double length = 0;  // seconds
  int channels = 0;
  int frequency = 0;

  // Reads a RIFF WAVE header, or an Ogg Vorbis/Opus stream's first and last pages.
  // Nullopt when the file is neither or is damaged.
  static std::optional<AudioHeader> Read(const std::filesystem::path& file);
};

}  // namespace engine
