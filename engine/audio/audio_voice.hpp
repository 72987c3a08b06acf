#pragma once
#include "engine/audio/audio_clip_ref.hpp"

namespace engine {

// One playing slot of an audio backend, owned by one audio source: it plays one clip at a
// time, so a sound never overlaps with itself. Main thread only.
class AudioVoice {
 public:
  virtual ~AudioVoice() = default;

  // Loads a clip's file (backends share loaded clips between voices) and stops what was
  // playing. False, after an error line naming the file, when the file cannot be read.
  virtual bool Load(const AudioClipRef& clip) = 0;
  // Seconds of the loaded clip at pitch 1; 0 when none is loaded.
  virtual double length() const = 0;

  // Plays the loaded clip from its start; with `loop` it starts again at each end until
  // stopped. Does nothing when no clip is loaded.
  virtual void Play(bool loop) = 0;
  // Ends playback; the position goes back to 0.
  virtual void Stop() = 0;
  // Holds playback where it is; Resume continues from there. Both do nothing when nothing
  // was started.
  virtual void Pause() = 0;
  virtual void Resume() = 0;

  // Sounding now: started, neither paused nor finished. Follows the real playback, so a
  // clip that is not looping stops counting as playing once it has played to its end.
  virtual bool playing() const = 0;
  // Paused by Pause (not by the system-wide pause).
  virtual bool paused() const = 0;
  // Seconds into the clip; 0 when stopped or finished.
  virtual double time() const = 0;

  // The final volume, 0..1: the source's own volume times its mixer groups', 0 when muted.
  virtual void SetVolume(float volume) = 0;
  // Playback speed (1 = as recorded). A backend that cannot resample plays at 1.
  virtual void SetPitch(float pitch) = 0;
  // The mixer group the voice is routed to (MixerGroup::id), 0 for none.
  virtual void SetGroup(int group) = 0;
};

}  // namespace engine
