#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio_system.hpp"

namespace engine {

class Log;
class SdlMixerDevice;

// Sound through our mixer on SDL's audio device: one mixer channel per audio source, tagged
// with its mixer group, the channel volume = source volume × group volumes. Without a sound
// card (CI) it plays on SDL's dummy driver, which keeps the same timing.
class SdlAudioSystem final : public AudioSystem {
 public:
  // `log` must outlive the system and its voices.
  explicit SdlAudioSystem(Log& log);
  ~SdlAudioSystem() override;

  // Whether any output (a sound card or the dummy driver) could be opened.
  bool ok() const;
  // SDL's name of the driver in use ("pulseaudio", "alsa", "dummy"...).
  const std::string& driver() const;

  std::unique_ptr<AudioVoice> CreateVoice() override;
  void SetPaused(bool paused) override;
  bool paused() const override;

 private:
  std::shared_ptr<SdlMixerDevice> device_;
};

}  // namespace engine
