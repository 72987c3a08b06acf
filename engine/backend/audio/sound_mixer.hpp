#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/audio/sample_format.hpp"
#include "engine/backend/audio/sound_clip.hpp"
#include "engine/backend/audio/sound_stream.hpp"

namespace engine {

class Log;

// What the audio callback mixes: numbered channels that each play one decoded clip, one
// stream read as it plays (the music), their volumes and pauses, and the listener's pause.
// Not locked itself: whoever shares it with the audio thread holds the device's lock.
class SoundMixer {
 public:
  static constexpr int kMaxVolume = 128;

  // `log` must outlive the mixer; it gets the line when a playing stream breaks off.
  SoundMixer(Log& log, SampleFormat output);
  ~SoundMixer();
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  const SampleFormat& output() const { return output_; }

  // Channels 0..count-1; the count only grows.
  int channelCount() const { return static_cast<int>(channels_.size()); }
  void SetChannelCount(int count);
  // Starts the clip from its first frame (what the channel played stops); `loop` starts it
  // again at each end. A channel out of range is ignored by all of these.
  void Play(int channel, std::shared_ptr<const SoundClip> clip, bool loop);
  void Halt(int channel);
  // The channel's own pause, which outlasts the listener's.
  void SetOwnPause(int channel, bool paused);
  void SetVolume(int channel, int volume);  // 0..kMaxVolume
  // A tag counted by groupCount; 0 for none.
  void SetGroup(int channel, int group);
  // Has a clip that has not ended, paused or not.
  bool sounding(int channel) const;
  // Paused on its own or by the listener's pause.
  bool paused(int channel) const;
  int volume(int channel) const;
  int groupCount(int group) const;
  // How many times the channel stopped sounding: its clip ended, was halted or replaced.
  unsigned finishedCount(int channel) const;

  // The stream: SetStream puts a stream in place (not playing) and gives back the one it
  // replaces, to be freed away from the audio thread.
  std::unique_ptr<SoundStream> SetStream(std::unique_ptr<SoundStream> stream);
  // From the start, after an error line when it cannot be rewound.
  void PlayStream(bool loop);
  void HaltStream();
  void SetStreamOwnPause(bool paused);
  void SetStreamVolume(int volume);
  bool streamSounding() const { return stream_ && stream_sounding_; }
  bool streamPaused() const { return streamSounding() && (stream_own_paused_ || paused_); }

  // The listener's pause: nothing is mixed meanwhile, and positions hold.
  void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }

  // Fills `frames` frames of output: every sounding, unpaused channel and the stream, each
  // at its volume, summed and clamped to 16 bits.
  void Mix(int16_t* out, int frames);

 private:
  struct Channel {
    std::shared_ptr<const SoundClip> clip;  // null when silent
    size_t position = 0;                    // next frame
    bool loop = false, own_paused = false;
    int volume = kMaxVolume, group = 0;
    unsigned finished = 0;
  };
  static constexpr int kBlock = 1024;  // frames mixed at a time

  Channel* At(int channel);
  const Channel* At(int channel) const;
  void MixChannel(Channel& c, int frames);
  void MixStream(int frames);
  void StopStream(const char* what);
  // Adds `frames` frames of `source` (mono or in the output's channels) at `volume` into the
  // block's sums from frame `at`.
  void Add(const int16_t* source, int channels, int frames, int volume, int at);

  Log& log_;
  SampleFormat output_;
  std::vector<Channel> channels_;
  std::unique_ptr<SoundStream> stream_;
  bool stream_sounding_ = false, stream_loop_ = false, stream_own_paused_ = false;
  int stream_volume_ = kMaxVolume;
  bool paused_ = false;
  std::vector<int32_t> sums_;
  std::vector<int16_t> stream_block_;
};

}  // namespace engine
