/*
 * Chooses a decoder by a file's first four bytes, whatever its extension, and leaves the rest to
 * that decoder, which opens the file again by its path.
 */
#include "engine/backend/audio/sound_decoder.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/backend/audio/vorbis_decoder.hpp"
#include "engine/backend/audio/wav_decoder.hpp"

namespace engine {

std::unique_ptr<SoundDecoder> SoundDecoder::Open(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = std::string("cannot open it (") + std::strerror(errno) + ")";
    return nullptr;
  }
  char magic[4] = {};
  in.read(magic, sizeof magic);
  // A file shorter than four bytes matches neither kind and ends in the error below.
  if (in.gcount() == sizeof magic && std::memcmp(magic, "OggS", 4) == 0) return VorbisDecoder::Open(file, error);
  if (in.gcount() == sizeof magic && std::memcmp(magic, "RIFF", 4) == 0) return WavDecoder::Open(file, error);
  error = "it is neither an Ogg Vorbis nor a WAVE file";
  return nullptr;
}

}  // namespace engine
