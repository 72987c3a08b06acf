#pragma once
#include <filesystem>
#include <memory>

#include "engine/audio/audio_voice.hpp"
#include "engine/audio/playback_clock.hpp"

struct Mix_Chunk;

namespace engine {

class SdlMixerDevice;

// A voice on its own SDL_mixer channel, tagged with its mixer group's channel group.
// Whether it is playing is asked of the mixer; the position is timed beside it. SDL_mixer
// does not resample, so the pitch is ignored.
class SdlAudioVoice final : public AudioVoice {
 public:
  explicit SdlAudioVoice(std::shared_ptr<SdlMixerDevice> device);
  ~SdlAudioVoice() override;

  bool Load(const AudioClipRef& clip) override;
  double length() const override { return length_; }
  void Play(bool loop) override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  bool playing() const override;
  bool paused() const override;
  double time() const override;
  void SetVolume(float volume) override;
  void SetPitch(float /*pitch*/) override {}
  void SetGroup(int group) override;

  int channel() const { return channel_; }

 private:
  bool Sounding() const;
  std::shared_ptr<SdlMixerDevice> device_;  // declared first: outlives the chunk below
  std::shared_ptr<Mix_Chunk> chunk_;
  int channel_ = -1;
  double length_ = 0;
  bool loop_ = false, paused_ = false;
  PlaybackClock clock_;
};

}  // namespace engine
