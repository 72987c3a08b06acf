#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/audio/sound_decoder.hpp"

struct OggVorbis_File;

namespace engine {

// An Ogg Vorbis file through libvorbisfile, as signed 16-bit samples in the machine's byte
// order. A file cut short or damaged at its end is refused when opened (libvorbisfile
// alone would read it as a shorter sound); damage further in, or a later part that
// changes channels or rate, is an error where reading reaches it.
class VorbisDecoder final : public SoundDecoder {
 public:
  static std::unique_ptr<VorbisDecoder> Open(const std::filesystem::path& file, std::string& error);
  ~VorbisDecoder() override;
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  int Read(unsigned char* out, int bytes, std::string& error) override;
  bool Rewind(std::string& error) override;

 private:
  VorbisDecoder();
  std::unique_ptr<OggVorbis_File> file_;
  bool open_ = false;
};

}  // namespace engine
