#pragma once
#include <SDL_audio.h>

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Reads one sound file's samples in the file's own format, a block at a time. Not
// thread-safe: one reader at a time.
class SoundDecoder {
 public:
  virtual ~SoundDecoder() = default;

  // The decoder for the file's kind (Ogg Vorbis or RIFF WAVE, told by its first bytes). Null,
  // with `error` saying why, when the file is missing or cannot be read as either.
  static std::unique_ptr<SoundDecoder> Open(const std::filesystem::path& file, std::string& error);

  SDL_AudioFormat format() const { return format_; }
  int channels() const { return channels_; }
  int rate() const { return rate_; }
  int frameBytes() const { return channels_ * SDL_AUDIO_BITSIZE(format_) / 8; }
  // Frames in the whole file as its headers tell, 0 when they do not.
  long long frames() const { return frames_; }

  // Up to `bytes` bytes of whole frames into `out`; 0 at the end; -1, with `error` set, when
  // the data is damaged.
  virtual int Read(unsigned char* out, int bytes, std::string& error) = 0;
  // Back to the first frame; false, with `error` set, when that fails.
  virtual bool Rewind(std::string& error) = 0;

 protected:
  SDL_AudioFormat format_ = 0;
  int channels_ = 0, rate_ = 0;
  long long frames_ = 0;
};

}  // namespace engine
