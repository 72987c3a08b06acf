/*
 * Times clips without making sound. Voices created here read a clock that follows the engine's
 * unscaled time and stands still during the listener's pause. The clock, the pause and the lengths
 * live in one block that voices co-own, so a voice can outlive the system. A changed length
 * reaches a voice at its next Load, which copies it.
 */
#include "engine/audio/null_audio_system.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/audio/null_audio_voice.hpp"
#include "engine/time/time.hpp"

namespace engine {
namespace {

uint32_t ReadLe32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Seconds of a RIFF/WAVE file from its "fmt " byte rate and "data" size; 0 when not a WAV.
double WavLength(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[12];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
  if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return 0;
  uint32_t byte_rate = 0;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
    uint32_t size = ReadLe32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) return 0;
      byte_rate = ReadLe32(fmt + 8);
      // 16 bytes are already read, so this skips the rest plus the pad byte RIFF puts after an
      // odd-sized chunk: for size 18, 2 bytes.
      in.seekg(size - sizeof fmt + (size & 1), std::ios::cur);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // 88200 bytes at 44100 bytes per second give 2 s. A data chunk met before the fmt chunk
      // finds the rate still 0.
      return byte_rate ? double(size) / byte_rate : 0;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return 0;
}

}  // namespace

double NullAudioSystem::Shared::Now() const {
  double now = time->unscaledTime();
  // Paused at 10 and lifted at 14, this reads 10 throughout the pause and 16 at time 20.
  return now - paused_total - (paused ? now - paused_since : 0);
}

double NullAudioSystem::Shared::LengthOf(const AudioClipRef& clip) const {
  // A length set to 0 wins too, and such a clip counts as finished at once.
  if (auto it = lengths.find(clip.file); it != lengths.end()) return it->second;
  if (clip.length > 0) return clip.length;
  std::error_code ec;
  if (std::filesystem::is_regular_file(clip.file, ec))
    if (double wav = WavLength(clip.file); wav > 0) return wav;
  return default_length;
}

NullAudioSystem::NullAudioSystem(const Time& time) : shared_(std::make_shared<Shared>()) { shared_->time = &time; }

std::unique_ptr<AudioVoice> NullAudioSystem::CreateVoice() { return std::make_unique<NullAudioVoice>(shared_); }

void NullAudioSystem::SetPaused(bool paused) {
  // A repeated pause must not move paused_since, or the time already held would count as played.
  if (paused == shared_->paused) return;
  double now = shared_->time->unscaledTime();
  if (paused) shared_->paused_since = now;
  else shared_->paused_total += now - shared_->paused_since;
  shared_->paused = paused;
}

bool NullAudioSystem::paused() const { return shared_->paused; }

void NullAudioSystem::SetClipLength(const std::filesystem::path& file, double seconds) {
  shared_->lengths[file] = seconds < 0 ? 0 : seconds;
}

void NullAudioSystem::SetDefaultLength(double seconds) { shared_->default_length = seconds < 0 ? 0 : seconds; }

}  // namespace engine
