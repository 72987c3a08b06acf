#pragma once
#include <memory>

#include "engine/audio/audio_system.hpp"

namespace engine {
class Log;
}

namespace kiblo {

// The SDL sound, started when the first audio source needs a voice: until something
// plays, no sound device is opened and no mixing thread runs.
class LazyAudioSystem : public engine::AudioSystem {
 public:
  explicit LazyAudioSystem(engine::Log& log) : log_(log) {}
  std::unique_ptr<engine::AudioVoice> CreateVoice() override;
  void SetPaused(bool paused) override;
  bool paused() const override { return paused_; }

 private:
  engine::Log& log_;
  std::unique_ptr<engine::AudioSystem> system_;
  bool paused_ = false;
};

}  // namespace kiblo
