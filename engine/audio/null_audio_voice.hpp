/*
 * Declares the silent voice, which combines its own start and pause flags with a playback clock
 * fed from the shared time. The listener's pause stays in the shared block and does not set the
 * voice's own flag, so lifting it leaves a voice paused by Pause still paused.
 */
#pragma once
#include <filesystem>
#include <memory>

#include "engine/audio/audio_voice.hpp"
#include "engine/audio/null_audio_system.hpp"
#include "engine/audio/playback_clock.hpp"

namespace engine {

// A voice of the null system: its position follows the engine's real time.
class NullAudioVoice final : public AudioVoice {
 public:
  explicit NullAudioVoice(std::shared_ptr<NullAudioSystem::Shared> shared) : shared_(std::move(shared)) {}

  bool Load(const AudioClipRef& clip) override;
  double length() const override { return length_; }
  void Play(bool loop) override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  bool playing() const override;
  bool paused() const override { return started_ && paused_ && !Finished(); }
  double time() const override;
  // Kept only to be read back through volume(); it has no effect on timing.
  void SetVolume(float volume) override { volume_ = volume; }
  void SetPitch(float pitch) override;
  void SetGroup(int group) override { group_ = group; }

  float volume() const { return volume_; }
  int group() const { return group_; }

 private:
  bool Finished() const;
  std::shared_ptr<NullAudioSystem::Shared> shared_;
  // Holds the position in clip seconds, so at pitch 2 a 3 s clip finishes after 1.5 s.
  PlaybackClock clock_;
  double length_ = 0;
  bool loaded_ = false, started_ = false, paused_ = false, loop_ = false;
  float volume_ = 1;
  int group_ = 0;
};

}  // namespace engine
