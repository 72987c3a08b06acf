#pragma once
#include <SDL_stdinc.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/audio/sound_decoder.hpp"

namespace engine {

// A RIFF WAVE file, read whole by SDL (it is not compressed, so there is nothing to gain
// from reading it in parts) and handed out a block at a time.
class WavDecoder final : public SoundDecoder {
 public:
  static std::unique_ptr<WavDecoder> Open(const std::filesystem::path& file, std::string& error);
  ~WavDecoder() override;
  WavDecoder(const WavDecoder&) = delete;
  WavDecoder& operator=(const WavDecoder&) = delete;

  int Read(unsigned char* out, int bytes, std::string& error) override;
  bool Rewind(std::string& /*error*/) override {
    position_ = 0;
    return true;
  }

 private:
  WavDecoder() = default;
  Uint8* data_ = nullptr;
  Uint32 size_ = 0, position_ = 0;
};

}  // namespace engine
