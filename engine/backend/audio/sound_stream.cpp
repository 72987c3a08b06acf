/*
 * Feeds a sound file to its reader in small pieces through up to two stages. ReadSameRate decodes
 * and has SDL change sample format and channels; where the rates differ, Read passes those blocks
 * through an SDL audio stream that resamples them. The resampler holds sound back between calls,
 * so Rewind has to empty it along with moving the decoder.
 */
#include "engine/backend/audio/sound_stream.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
constexpr int kBlockFrames = 2048;  // decoded at a time ahead of the resampler
}

std::unique_ptr<SoundStream> SoundStream::Open(const std::filesystem::path& file, SampleFormat device,
                                               std::string& error) {
  std::unique_ptr<SoundStream> s(new SoundStream());
  s->file_ = file;
  s->decoder_ = SoundDecoder::Open(file, error);
  if (!s->decoder_) return nullptr;
  const SoundDecoder& d = *s->decoder_;
  const bool sameRate = d.rate() == device.rate;
  // A mono file at 22050 Hz on a 48000 Hz stereo device therefore reads as stereo, while one at
  // 48000 Hz stays mono.
  s->format_ = {device.rate, d.channels() == 1 && sameRate ? 1 : device.channels};
  const auto channels = static_cast<Uint8>(s->format_.channels);
  // The file's rate stands on both sides, which leaves any change of rate to `resample_`.
  const int built = SDL_BuildAudioCVT(&s->reformat_, d.format(), static_cast<Uint8>(d.channels()), d.rate(),
                                      AUDIO_S16SYS, channels, d.rate());
  if (built < 0) {
    error = std::string("its format cannot be converted (") + SDL_GetError() + ")";
    return nullptr;
  }
  s->reformat_needed_ = built == 1;
  // Conversion happens in place, so a block needs `len_mult` times its decoded size.
  if (s->reformat_needed_)
    s->reformat_buffer_.resize(static_cast<size_t>(kBlockFrames * d.frameBytes() * std::max(1, s->reformat_.len_mult)));
  if (!sameRate) {
    s->resample_ = SDL_NewAudioStream(AUDIO_S16SYS, channels, d.rate(), AUDIO_S16SYS, channels, device.rate);
    if (!s->resample_) {
      error = std::string("its rate cannot be converted (") + SDL_GetError() + ")";
      return nullptr;
    }
    s->block_.resize(static_cast<size_t>(kBlockFrames * s->format_.channels * 2));
  }
  return s;
}

SoundStream::~SoundStream() {
  if (resample_) SDL_FreeAudioStream(resample_);
}

double SoundStream::length() const {
  return decoder_->rate() > 0 ? static_cast<double>(decoder_->frames()) / decoder_->rate() : 0;
}

int SoundStream::ReadSameRate(unsigned char* out, int frames) {
  // With nothing to convert, the decoder writes straight into the caller's buffer.
  if (!reformat_needed_) {
    const int bytes = decoder_->Read(out, frames * format_.channels * 2, error_);
    return bytes < 0 ? -1 : bytes / (format_.channels * 2);
  }
  int done = 0;
  while (done < frames) {
    const int n = std::min(frames - done, kBlockFrames);
    const int in = decoder_->Read(reformat_buffer_.data(), n * decoder_->frameBytes(), error_);
    // At the end, the frames gathered so far are returned; on damage they are dropped and the call
    // gives -1.
    if (in <= 0) return in < 0 ? -1 : done;
    reformat_.buf = reformat_buffer_.data();
    reformat_.len = in;
    if (SDL_ConvertAudio(&reformat_) != 0) {
      error_ = SDL_GetError();
      return -1;
    }
    std::memcpy(out + done * format_.channels * 2, reformat_buffer_.data(), static_cast<size_t>(reformat_.len_cvt));
    // Frames are counted from the input bytes, since the converted bytes may have another frame
    // size.
    done += in / decoder_->frameBytes();
  }
  return done;
}

int SoundStream::Read(int16_t* out, int frames) {
  auto* dst = reinterpret_cast<unsigned char*>(out);
  if (!resample_) return ReadSameRate(dst, frames);
  const int frameBytes = format_.channels * 2;
  const int want = frames * frameBytes;
  int got = 0;
  while (got < want) {
    // Zero here means the resampler needs more input, not that the sound is over.
    const int n = SDL_AudioStreamGet(resample_, dst + got, want - got);
    if (n < 0) {
      error_ = SDL_GetError();
      return -1;
    }
    if (n > 0) {
      got += n;
      continue;
    }
    // Checked only after the resampler gave nothing, so the tail released by the flush is still
    // read out before the loop ends.
    if (drained_) break;
    const int in = ReadSameRate(block_.data(), kBlockFrames);
    if (in < 0) return -1;
    if (in == 0) {
      // The resampler keeps back its last samples while it expects more; flushing lets them out.
      SDL_AudioStreamFlush(resample_);
      drained_ = true;
    } else if (SDL_AudioStreamPut(resample_, block_.data(), in * frameBytes) != 0) {
      error_ = SDL_GetError();
      return -1;
    }
  }
  return got / frameBytes;
}

bool SoundStream::Rewind() {
  if (!decoder_->Rewind(error_)) return false;
  // Otherwise the leftover tail of the old pass would sound before the first frame of the new one.
  if (resample_) SDL_AudioStreamClear(resample_);
  drained_ = false;
  return true;
}

}  // namespace engine
