#pragma once
#include <memory>

#include "engine/audio/audio_voice.hpp"
#include "engine/audio/playback_clock.hpp"

namespace engine {

class SdlMixerDevice;
class SoundClip;

// A voice on its own mixer channel, tagged with its mixer group. Whether it is playing is
// asked of the mixer; the position is timed beside it. The mixer does not resample, so the
// pitch is ignored.
//
// A clip of kStreamSeconds or more (the background music: decoded whole it would take
// megabytes) plays on the mixer's stream instead, decoded as it plays, when no other voice
// holds the stream; otherwise it is decoded whole like any clip.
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
  // Whether the loaded clip plays on the mixer's stream.
  bool streaming() const { return streaming_; }

  static constexpr double kStreamSeconds = 8;

 private:
  bool Sounding() const;
  void DropStream();
  std::shared_ptr<SdlMixerDevice> device_;  // declared first: outlives the clip below
  std::shared_ptr<const SoundClip> clip_;
  bool streaming_ = false;  // holds the device's stream with the clip's file on it
  int channel_ = -1;
  double length_ = 0;
  int volume_ = 128;  // the mixer's full volume: also given to the stream when a clip moves onto it
  bool loop_ = false, paused_ = false;
  PlaybackClock clock_;
};

}  // namespace engine
