#pragma once
#include <memory>

#include "engine/audio/audio_clip_ref.hpp"
#include "engine/audio/audio_voice.hpp"
#include "engine/audio/mixer_group.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class World;

// Plays one clip through the app's audio system, routed to a mixer group. One source plays
// one sound at a time: Play while it is already playing starts it again from the start.
// The source stops when it stops running (disabled, deactivated or destroyed).
class AudioSource : public Component {
 public:
  const AudioClipRef& clip() const { return clip_; }
  // Takes effect at the next Play; a playing clip is stopped when the clip changes.
  void SetClip(AudioClipRef clip);

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  // Read when playing starts.
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  const std::shared_ptr<MixerGroup>& outputAudioMixerGroup() const { return output_; }
  void SetOutputAudioMixerGroup(std::shared_ptr<MixerGroup> group);
  // Plays when the source starts running; off by default.
  bool playOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }

  // From the start. A source that is not running, or has no clip or an unreadable one,
  // logs a warning and plays nothing.
  void Play();
  void Stop();
  // Holds a playing clip where it is; UnPause continues it. UnPause of a source that is
  // not paused does nothing.
  void Pause();
  void UnPause();

  // Sounding now; false once a clip that does not loop has played to its end, and while paused.
  bool isPlaying() const;
  bool isPaused() const;
  // Seconds into the clip, and the clip's length (0 when it cannot be read).
  double time() const;
  double length();

  // The volume the voice gets: own volume × mixer groups, 0 when muted.
  float effectiveVolume() const;

  // Every source of the world's running objects: pause those playing (an ad over the game),
  // and unpause all of them afterwards.
  static void PauseAllPlaying(World& world);
  static void UnPauseAll(World& world);

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioVoice* Voice();
  bool EnsureLoaded();
  void ApplyVolume();

  AudioClipRef clip_;
  std::shared_ptr<MixerGroup> output_;
  float volume_ = 1, pitch_ = 1;
  bool mute_ = false, loop_ = false, play_on_awake_ = false;
  std::unique_ptr<AudioVoice> voice_;
  bool loaded_ = false, load_failed_ = false;
  float applied_volume_ = -1;
  int applied_group_ = -1;
};

}  // namespace engine
