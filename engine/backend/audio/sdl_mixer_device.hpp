#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class Log;

// The SDL_mixer output shared by the SDL audio system and its voices: the open device, one
// mixer channel per voice, the loaded clips and the listener's pause. SDL_mixer is one
// per process, so there is one device at a time, shared by everyone who opens it.
// Main thread only, apart from the finished counters the mixer thread bumps.
class SdlMixerDevice {
 public:
  // Opens the audio subsystem on its own (the window backend inits video beside it) and the
  // mixer; without a sound card it falls back to SDL's dummy driver, which plays silently
  // in real time. `log` must outlive the device.
  static std::shared_ptr<SdlMixerDevice> Open(Log& log);
  ~SdlMixerDevice();
  SdlMixerDevice(const SdlMixerDevice&) = delete;
  SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

  bool ok() const { return ok_; }
  const std::string& driver() const { return driver_; }
  Log& log() const { return log_; }

  // A free mixer channel (the channel count grows as needed), and giving it back (halts it).
  int AcquireChannel();
  void ReleaseChannel(int channel);
  // Clips are loaded once while any voice holds them. Null, after an error line naming the
  // file, when it cannot be read.
  std::shared_ptr<Mix_Chunk> Load(const std::filesystem::path& file);
  double Seconds(const Mix_Chunk& chunk) const;

  // SDL_mixer's one music stream, decoded a little at a time as it plays instead of whole
  // into memory: long clips (the background music) use it. One voice holds it at a time;
  // ClaimStream is false while another does. OpenStream gives the holder its file opened
  // (null, after an error line naming the file, when it cannot be read); ReleaseStream halts
  // and frees what the holder had.
  bool ClaimStream(const void* holder);
  void ReleaseStream(const void* holder);
  bool holdsStream(const void* holder) const { return stream_holder_ == holder; }
  std::shared_ptr<Mix_Music> OpenStream(const std::filesystem::path& file);
  // The holder's own pause of the stream (kept when the listener's pause is lifted).
  void SetStreamOwnPause(bool paused) { stream_own_paused_ = paused; }

  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // A voice paused on its own stays paused when the listener's pause is lifted.
  void SetOwnPause(int channel, bool paused);

  // Seconds of a steady clock with the listener's pauses taken out: voices time their
  // position on it.
  double Now() const;
  // How many times the channel has stopped sounding (end of clip or halt), as the mixer's
  // finished callback reports it.
  unsigned finishedCount(int channel) const;

 private:
  explicit SdlMixerDevice(Log& log);

  Log& log_;
  bool ok_ = false;
  std::string driver_;
  int frequency_ = 0, channels_ = 0, sample_bytes_ = 0;
  int allocated_ = 0;
  std::vector<int> free_channels_;
  std::vector<bool> in_use_, own_paused_;
  std::map<std::filesystem::path, std::weak_ptr<Mix_Chunk>> chunks_;
  const void* stream_holder_ = nullptr;
  bool stream_own_paused_ = false;
  bool paused_ = false;
  double paused_since_ = 0, paused_total_ = 0;
};

}  // namespace engine
