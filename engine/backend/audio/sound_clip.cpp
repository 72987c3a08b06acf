/*
 * Turns a sound file into one run of 16-bit samples held in memory. The decoder's blocks are
 * gathered in the file's own format, SDL then converts them together, and the result moves into a
 * constant clip that voices can share. A failure on the way returns null.
 */
#include "engine/backend/audio/sound_clip.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/backend/audio/sound_decoder.hpp"

namespace engine {

std::shared_ptr<const SoundClip> SoundClip::Decode(const std::filesystem::path& file, SampleFormat device,
                                                   std::string& error) {
  auto decoder = SoundDecoder::Open(file, error);
  if (!decoder) return nullptr;
  const SoundDecoder& d = *decoder;
  // The file's own samples first, whole; then one conversion over all of them, which
  // resamples without seams.
  const auto frameBytes = static_cast<size_t>(d.frameBytes());
  // Counted in bytes of the file's own format: 16-bit stereo at 44100 Hz gives 600 * 44100 * 4 =
  // 105840000.
  const auto limit = static_cast<size_t>(kMaxSeconds * d.rate()) * frameBytes;
  std::vector<unsigned char> bytes;
  // The header's frame count only saves reallocations; `limit` caps it, and 0 reserves nothing.
  bytes.reserve(std::min(limit, static_cast<size_t>(d.frames()) * frameBytes));
  constexpr size_t kBlock = 16384;
  for (;;) {
    const size_t at = bytes.size();
    if (at > limit) {
      error = "it lasts longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s";
      return nullptr;
    }
    bytes.resize(at + kBlock);
    const int n = decoder->Read(bytes.data() + at, static_cast<int>(kBlock), error);
    if (n < 0) return nullptr;
    // Cuts the block back to what was really read, so the next one joins on without a gap.
    bytes.resize(at + static_cast<size_t>(n));
    if (n == 0) break;
  }
  const SampleFormat format{device.rate, d.channels() == 1 ? 1 : device.channels};
  SDL_AudioCVT cvt{};
  const int built = SDL_BuildAudioCVT(&cvt, d.format(), static_cast<Uint8>(d.channels()), d.rate(), AUDIO_S16SYS,
                                      static_cast<Uint8>(format.channels), format.rate);
  if (built < 0) {
    error = std::string("its format cannot be converted (") + SDL_GetError() + ")";
    return nullptr;
  }
  size_t converted = bytes.size();
  if (built == 1) {
    // SDL converts in place, so the buffer needs room for the largest intermediate size,
    // `len_mult` times the input.
    bytes.resize(bytes.size() * static_cast<size_t>(std::max(1, cvt.len_mult)));
    cvt.buf = bytes.data();
    cvt.len = static_cast<int>(converted);
    if (SDL_ConvertAudio(&cvt) != 0) {
      error = std::string("converting it failed (") + SDL_GetError() + ")";
      return nullptr;
    }
    converted = static_cast<size_t>(cvt.len_cvt);
  }
  // Dividing first drops a part frame: 10 bytes of stereo give 4 samples, not 5.
  std::vector<int16_t> samples(converted / 2 / static_cast<size_t>(format.channels) * static_cast<size_t>(format.channels));
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return std::make_shared<const SoundClip>(format, std::move(samples));
}

}  // namespace engine
