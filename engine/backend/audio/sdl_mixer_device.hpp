#pragma once
#include <SDL_audio.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/audio/sound_mixer.hpp"

namespace engine {

class Log;
class SoundClip;

// The sound output shared by the SDL audio system and its voices: SDL's audio device, our
// mixer that fills it from SDL's audio thread, one mixer channel per voice, the decoded clips
// and the listener's pause. One device at a time per process, shared by everyone who opens
// it. Main thread only; what the audio thread reads is reached through mixer(), locked.
class SdlMixerDevice {
 public:
  // Opens the audio subsystem on its own (the window backend inits video beside it) and a
  // device at 22.05 kHz (unless the sound card wants another rate), stereo, 512-frame
  // buffers; without a sound card it falls back to SDL's dummy driver, which plays silently
  // in real time. `log` must outlive the device.
  static std::shared_ptr<SdlMixerDevice> Open(Log& log);
  ~SdlMixerDevice();
  SdlMixerDevice(const SdlMixerDevice&) = delete;
  SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

  bool ok() const { return ok_; }
  const std::string& driver() const { return driver_; }
  Log& log() const { return log_; }
  // What the device was opened with: the mixer's rate and channels, and frames per buffer.
  const SampleFormat& format() const { return mixer_->output(); }
  int bufferFrames() const { return buffer_frames_; }

  // The mixer, locked against the audio thread while the guard lives. Keep it short, and
  // do no file work under it.
  class Locked {
   public:
    Locked(SDL_AudioDeviceID id, SoundMixer& mixer) : id_(id), mixer_(mixer) {
      if (id_) SDL_LockAudioDevice(id_);
    }
    ~Locked() {
      if (id_) SDL_UnlockAudioDevice(id_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    SoundMixer* operator->() const { return &mixer_; }

   private:
    SDL_AudioDeviceID id_;
    SoundMixer& mixer_;
  };
  Locked mixer() const { return Locked(id_, *mixer_); }

  // A free mixer channel at full volume in no group (the channel count grows as needed),
  // and giving it back (halts it); -1 when the device is not open.
  int AcquireChannel();
  void ReleaseChannel(int channel);
  // Clips are decoded once while any voice holds them. Null, after an error line naming the
  // file, when it cannot be read.
  std::shared_ptr<const SoundClip> Load(const std::filesystem::path& file);

  // The mixer's one stream, decoded a little at a time as it plays instead of whole into
  // memory: long clips (the background music) use it. One voice holds it at a time;
  // ClaimStream is false while another does. OpenStream puts the holder's file on it and
  // gives its length in seconds (0 when the file does not tell), or nullopt after an error
  // line naming the file; ReleaseStream halts and frees what the holder had.
  bool ClaimStream(const void* holder);
  void ReleaseStream(const void* holder);
  std::optional<double> OpenStream(const std::filesystem::path& file);

  // The listener's pause: every voice holds, and voices started meanwhile start held.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // Seconds of a steady clock with the listener's pauses taken out: voices time their
  // position on it.
  double Now() const;

  // While held, the audio thread stops asking for samples: a test then fills buffers itself
  // through mixer()->Mix and sees exactly what would have been played.
  void SetOutputHeld(bool held);

 private:
  explicit SdlMixerDevice(Log& log);
  bool OpenDevice(std::string& error);
  static void Callback(void* self, Uint8* stream, int bytes);

  Log& log_;
  bool ok_ = false;
  std::string driver_;
  SDL_AudioDeviceID id_ = 0;
  int buffer_frames_ = 0;
  std::unique_ptr<SoundMixer> mixer_;
  std::vector<int> free_channels_;
  std::map<std::filesystem::path, std::weak_ptr<const SoundClip>> clips_;
  const void* stream_holder_ = nullptr;
  bool paused_ = false;
  double paused_since_ = 0, paused_total_ = 0;
};

}  // namespace engine
