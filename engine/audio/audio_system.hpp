#pragma once
#include <memory>

#include "engine/audio/audio_voice.hpp"

namespace engine {

// The sound output the audio sources play through. The app holds one; a headless app holds
// the null system, which plays nothing but keeps the timing.
class AudioSystem {
 public:
  virtual ~AudioSystem() = default;

  // A new voice for one audio source. Voices keep what they need of the system alive, so
  // they stay safe to use (silent at worst) whatever is destroyed first.
  virtual std::unique_ptr<AudioVoice> CreateVoice() = 0;

  // Pauses every voice at once, and voices started meanwhile (the listener's pause).
  // Lifting it resumes every voice that was not paused on its own.
  virtual void SetPaused(bool paused) = 0;
  virtual bool paused() const = 0;
};

}  // namespace engine
