/*
 * SDL loads and unpacks the whole file in Open, and Read then copies from that memory while
 * `position_` moves along it. Bad data is thus reported by Open, and Read has no error to give.
 */
#include "engine/backend/audio/wav_decoder.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

WavDecoder::~WavDecoder() { SDL_FreeWAV(data_); }

std::unique_ptr<WavDecoder> WavDecoder::Open(const std::filesystem::path& file, std::string& error) {
  std::unique_ptr<WavDecoder> d(new WavDecoder());
  SDL_AudioSpec layout{};
  if (!SDL_LoadWAV(file.c_str(), &layout, &d->data_, &d->size_)) {
    error = SDL_GetError();
    return nullptr;
  }
  d->format_ = layout.format;
  d->channels_ = layout.channels;
  d->rate_ = layout.freq;
  // Checked before the division below, which a frame size of 0 would break.
  if (d->channels_ < 1 || d->rate_ < 1 || d->frameBytes() < 1) {
    error = "its format header is damaged";
    return nullptr;
  }
  d->size_ -= d->size_ % static_cast<Uint32>(d->frameBytes());  // no part of a frame at the end
  d->frames_ = d->size_ / d->frameBytes();
  return d;
}

int WavDecoder::Read(unsigned char* out, int bytes, std::string& /*error*/) {
  const Uint32 frame = static_cast<Uint32>(frameBytes());
  // Whole frames only: 1000 bytes asked with 6-byte frames give 996, and 0 once `position_`
  // reaches `size_`.
  const Uint32 n = std::min(size_ - position_, static_cast<Uint32>(bytes) / frame * frame);
  std::memcpy(out, data_ + position_, n);
  position_ += n;
  return static_cast<int>(n);
}

}  // namespace engine
