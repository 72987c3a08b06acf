#pragma once
#include <filesystem>
#include <map>
#include <memory>

#include "engine/audio/audio_clip_ref.hpp"
#include "engine/audio/audio_system.hpp"

namespace engine {

class Time;

// Plays nothing, but a clip is "playing" for exactly its length of the engine's real time
// (unscaled, so a time scale of 0 does not hold sounds), which is what headless and
// manual-clock runs need. A clip's length is the one set for its file, else the length the
// clip reference carries, else read from a WAV file's header, else defaultLength.
class NullAudioSystem final : public AudioSystem {
 public:
  // `time` must outlive the system and its voices (the app's time does).
  explicit NullAudioSystem(const Time& time);

  std::unique_ptr<AudioVoice> CreateVoice() override;
  void SetPaused(bool paused) override;
  bool paused() const override;

  void SetClipLength(const std::filesystem::path& file, double seconds);
  void SetDefaultLength(double seconds);

  // What voices share: the clock, the listener's pause and the known lengths.
  struct Shared {
    const Time* time = nullptr;
    bool paused = false;
    double paused_since = 0, paused_total = 0;
    double default_length = 1.0;
    std::map<std::filesystem::path, double> lengths;
    // Real time with the listener's pauses taken out.
    double Now() const;
    double LengthOf(const AudioClipRef& clip) const;
  };

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace engine
