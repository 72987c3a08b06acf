/*
 * Owns the SDL output that voices share. Opening tries the default driver, then the dummy one, and
 * starts the audio thread only once the mixer and its channels exist. From then on the main thread
 * changes the mixer through the locking guard, while the callback fills SDL's buffers from it.
 * Channels are recycled through a free list, decoded clips are shared through weak references, and
 * the stream goes to one holder at a time. If neither driver opens, ok_ stays false and requests
 * for channels, clips or the stream fail.
 */
#include "engine/backend/audio/sdl_mixer_device.hpp"

#include <SDL.h>

#include <chrono>

#include "engine/backend/audio/sound_clip.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

// The game's sounds are made at 22.05 kHz: at their own rate nothing is resampled on the
// audio thread. 512 frames keep the latency 1024 had at 48 kHz.
constexpr int kRate = 22050;
constexpr int kBufferFrames = 512;
constexpr int kFirstChannels = 8;

double SteadySeconds() {
  using namespace std::chrono;
  // A steady clock does not jump when the system time is changed, so positions measured on it do
  // not either.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::shared_ptr<SdlMixerDevice> SdlMixerDevice::Open(Log& log) {
  // A weak reference, so this does not keep the device open: it closes with its last user, and the
  // next Open makes a new one.
  static std::weak_ptr<SdlMixerDevice> current;
  if (auto device = current.lock()) return device;
  std::shared_ptr<SdlMixerDevice> device(new SdlMixerDevice(log));
  current = device;
  return device;
}

bool SdlMixerDevice::OpenDevice(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  // Must match the int16_t samples that Callback hands to the mixer.
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &SdlMixerDevice::Callback;
  want.userdata = this;
  // Two channels whatever the speakers: SDL converts for others, and the mixer and its
  // converters only ever meet mono and stereo.
  id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id_ == 0) {
    error = SDL_GetError();
    // Undoes the init above, so that a second attempt starts the subsystem afresh and picks up the
    // driver hint.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  buffer_frames_ = have.samples;
  // Uses the rate SDL granted, which may differ from the one asked for; clips are decoded to this
  // format. SDL opens devices paused, so no callback can run before the mixer exists.
  mixer_ = std::make_unique<SoundMixer>(log_, SampleFormat{have.freq, have.channels});
  return true;
}

SdlMixerDevice::SdlMixerDevice(Log& log) : log_(log) {
  std::string error;
  if (!OpenDevice(error)) {
    log_.Warning("Audio: no sound device (" + error + "), playing on the silent dummy driver");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!OpenDevice(error)) {
      log_.Error("Audio: cannot open the dummy audio driver either (" + error + "), no sound");
      // format() and mixer() dereference this pointer, so it is needed even without a device.
      mixer_ = std::make_unique<SoundMixer>(log_, SampleFormat{kRate, 2});  // never mixed
      return;
    }
  }
  ok_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  mixer_->SetChannelCount(kFirstChannels);
  // Pushed in reverse because channels are taken from the back: 0 goes out first.
  for (int c = kFirstChannels; c-- > 0;) free_channels_.push_back(c);
  SDL_PauseAudioDevice(id_, 0);
}

SdlMixerDevice::~SdlMixerDevice() {
  // A failed OpenDevice has already shut the subsystem down, so nothing is left to close.
  if (!ok_) return;
  // Must come before the members are destroyed, since the callback reads mixer_.
  SDL_CloseAudioDevice(id_);  // the audio thread is gone once this returns
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerDevice::Callback(void* self, Uint8* stream, int bytes) {
  // SDL holds the device's lock around this call.
  auto& mixer = *static_cast<SdlMixerDevice*>(self)->mixer_;
  // Two bytes per sample: in stereo a frame is 4 bytes, so 2048 bytes are 512 frames.
  const int frameBytes = mixer.output().channels * 2;
  mixer.Mix(reinterpret_cast<int16_t*>(stream), bytes / frameBytes);
}

int SdlMixerDevice::AcquireChannel() {
  if (!ok_) return -1;
  auto m = mixer();
  if (free_channels_.empty()) {
    const int had = m->channelCount();
    // Doubles the count: from 8 to 16, adding channels 15 down to 8, so 8 is handed out next.
    m->SetChannelCount(had * 2);
    for (int c = had * 2; c-- > had;) free_channels_.push_back(c);
  }
  const int channel = free_channels_.back();
  free_channels_.pop_back();
  // A recycled channel may still carry its last voice's pause, volume and group.
  m->SetOwnPause(channel, false);
  m->SetVolume(channel, SoundMixer::kMaxVolume);
  m->SetGroup(channel, 0);
  return channel;
}

void SdlMixerDevice::ReleaseChannel(int channel) {
  if (!ok_ || channel < 0) return;
  auto m = mixer();
  if (channel >= m->channelCount()) return;
  m->Halt(channel);
  m->SetGroup(channel, 0);
  free_channels_.push_back(channel);
}

std::shared_ptr<const SoundClip> SdlMixerDevice::Load(const std::filesystem::path& file) {
  if (!ok_) return nullptr;
  if (auto it = clips_.find(file); it != clips_.end())
    if (auto clip = it->second.lock()) return clip;
  std::string error;
  auto clip = SoundClip::Decode(file, format(), error);
  if (!clip) {
    log_.Error("Audio: cannot load '" + file.string() + "': " + error);
    return nullptr;
  }
  clips_[file] = clip;
  return clip;
}

bool SdlMixerDevice::ClaimStream(const void* holder) {
  // Claiming again by the same holder succeeds.
  if (!ok_ || (stream_holder_ && stream_holder_ != holder)) return false;
  stream_holder_ = holder;
  return true;
}

void SdlMixerDevice::ReleaseStream(const void* holder) {
  // A voice may call this without holding the stream; another voice's stream is then left alone.
  if (stream_holder_ != holder) return;
  stream_holder_ = nullptr;
  auto old = mixer()->SetStream(nullptr);  // freed here, after the lock is let go
}

std::optional<double> SdlMixerDevice::OpenStream(const std::filesystem::path& file) {
  if (!ok_) return std::nullopt;
  std::string error;
  // Opened before the lock is taken, so reading the file does not hold up the audio thread.
  auto stream = SoundStream::Open(file, format(), error);
  if (!stream) {
    log_.Error("Audio: cannot load '" + file.string() + "': " + error);
    return std::nullopt;
  }
  const double seconds = stream->length();
  auto old = mixer()->SetStream(std::move(stream));
  return seconds;
}

void SdlMixerDevice::SetPaused(bool paused) {
  // A repeated call must not restart paused_since_ or add the same pause twice.
  if (!ok_ || paused == paused_) return;
  paused_ = paused;
  if (paused)
    paused_since_ = SteadySeconds();
  else
    paused_total_ += SteadySeconds() - paused_since_;
  mixer()->SetPaused(paused);
}

double SdlMixerDevice::Now() const {
  double now = SteadySeconds();
  return now - paused_total_ - (paused_ ? now - paused_since_ : 0);
}

void SdlMixerDevice::SetOutputHeld(bool held) {
  // Separate from the listener's pause: Now() keeps running while the output is held.
  if (ok_) SDL_PauseAudioDevice(id_, held ? 1 : 0);
}

}  // namespace engine
