#pragma once
#include <SDL_audio.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/audio/sample_format.hpp"
#include "engine/backend/audio/sound_decoder.hpp"

namespace engine {

// One sound file read a little at a time in the mixer's format: at the device's rate, mono
// when the file is mono at that rate (the mixer spreads it over the speakers), else in the
// device's channels. A file in another format is converted by SDL as it is read.
class SoundStream {
 public:
  // Null, with `error` saying why, when the file cannot be opened or converted. `device`
  // has two channels.
  static std::unique_ptr<SoundStream> Open(const std::filesystem::path& file, SampleFormat device,
                                           std::string& error);
  ~SoundStream();
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  const std::filesystem::path& file() const { return file_; }
  const SampleFormat& format() const { return format_; }
  // Seconds the file lasts as its headers tell, 0 when they do not.
  double length() const;

  // Up to `frames` frames into `out`; fewer only at the end, 0 there; -1, with error() set,
  // when the file's data breaks off.
  int Read(int16_t* out, int frames);
  // Back to the start; false, with error() set, when that fails.
  bool Rewind();
  const std::string& error() const { return error_; }

 private:
  SoundStream() = default;
  // Up to `frames` frames at the file's rate in the output's sample format and channels.
  int ReadSameRate(unsigned char* out, int frames);

  std::filesystem::path file_;
  std::unique_ptr<SoundDecoder> decoder_;
  SampleFormat format_;
  // Sample format and channels, frame by frame (so block by block is exact).
  SDL_AudioCVT reformat_{};
  bool reformat_needed_ = false;
  std::vector<unsigned char> reformat_buffer_;
  // The rate, which needs what came before: SDL's stream, over two channels only (it loses
  // the end of mono sound).
  SDL_AudioStream* resample_ = nullptr;
  std::vector<unsigned char> block_;
  bool drained_ = false;  // the decoder is at its end and the resampler flushed
  std::string error_;
};

}  // namespace engine
