#include "engine/backend/audio/sdl_mixer_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <chrono>

#include "engine/log/log.hpp"

namespace engine {
namespace {

// Channels past this count still play; only their finished counter is not kept.
constexpr int kCountedChannels = 256;
constexpr int kRate = 22050;
std::array<std::atomic<unsigned>, kCountedChannels> g_finished{};

// Runs on the mixer's thread (or inside Mix_HaltChannel).
void OnChannelFinished(int channel) {
  if (channel >= 0 && channel < kCountedChannels) g_finished[static_cast<size_t>(channel)]++;
}

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool OpenMixer(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // The game's sounds are made at 22.05 kHz: at their own rate nothing is resampled on the
  // mixer's thread (SDL's resampler cost more than decoding the music). 512 frames keep the
  // latency 1024 had at 48 kHz.
  if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<SdlMixerDevice> SdlMixerDevice::Open(Log& log) {
  static std::weak_ptr<SdlMixerDevice> current;
  if (auto device = current.lock()) return device;
  std::shared_ptr<SdlMixerDevice> device(new SdlMixerDevice(log));
  current = device;
  return device;
}

SdlMixerDevice::SdlMixerDevice(Log& log) : log_(log) {
  std::string error;
  if (!OpenMixer(error)) {
    log_.Warning("Audio: no sound device (" + error + "), playing on the silent dummy driver");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!OpenMixer(error)) {
      log_.Error("Audio: cannot open the dummy audio driver either (" + error + "), no sound");
      return;
    }
  }
  ok_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);  // what is missing only fails those files
  Uint16 format = 0;
  Mix_QuerySpec(&frequency_, &format, &channels_);
  sample_bytes_ = SDL_AUDIO_BITSIZE(format) / 8;
  Mix_ChannelFinished(&OnChannelFinished);
  allocated_ = Mix_AllocateChannels(0);
  for (int c = allocated_; c-- > 0;) free_channels_.push_back(c);
  in_use_.assign(static_cast<size_t>(allocated_), false);
  own_paused_.assign(static_cast<size_t>(allocated_), false);
}

SdlMixerDevice::~SdlMixerDevice() {
  if (!ok_) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  Mix_ChannelFinished(nullptr);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerDevice::AcquireChannel() {
  if (!ok_) return -1;
  if (free_channels_.empty()) {
    int grown = allocated_ ? allocated_ * 2 : 8;
    allocated_ = Mix_AllocateChannels(grown);
    for (int c = allocated_; c-- > static_cast<int>(in_use_.size());) free_channels_.push_back(c);
    in_use_.resize(static_cast<size_t>(allocated_), false);
    own_paused_.resize(static_cast<size_t>(allocated_), false);
    if (free_channels_.empty()) return -1;
  }
  int channel = free_channels_.back();
  free_channels_.pop_back();
  in_use_[static_cast<size_t>(channel)] = true;
  own_paused_[static_cast<size_t>(channel)] = false;
  Mix_Volume(channel, MIX_MAX_VOLUME);
  Mix_GroupChannel(channel, -1);
  return channel;
}

void SdlMixerDevice::ReleaseChannel(int channel) {
  if (!ok_ || channel < 0 || channel >= allocated_) return;
  Mix_HaltChannel(channel);
  Mix_GroupChannel(channel, -1);
  in_use_[static_cast<size_t>(channel)] = false;
  free_channels_.push_back(channel);
}

std::shared_ptr<Mix_Chunk> SdlMixerDevice::Load(const std::filesystem::path& file) {
  if (!ok_) return nullptr;
  if (auto it = chunks_.find(file); it != chunks_.end())
    if (auto chunk = it->second.lock()) return chunk;
  Mix_Chunk* raw = Mix_LoadWAV(file.c_str());
  if (!raw) {
    log_.Error("Audio: cannot load '" + file.string() + "': " + Mix_GetError());
    return nullptr;
  }
  std::shared_ptr<Mix_Chunk> chunk(raw, [](Mix_Chunk* c) { Mix_FreeChunk(c); });
  chunks_[file] = chunk;
  return chunk;
}

double SdlMixerDevice::Seconds(const Mix_Chunk& chunk) const {
  double bytes_per_second = double(frequency_) * channels_ * sample_bytes_;
  return bytes_per_second > 0 ? chunk.alen / bytes_per_second : 0;
}

bool SdlMixerDevice::ClaimStream(const void* holder) {
  if (!ok_ || (stream_holder_ && stream_holder_ != holder)) return false;
  stream_holder_ = holder;
  stream_own_paused_ = false;
  return true;
}

void SdlMixerDevice::ReleaseStream(const void* holder) {
  if (stream_holder_ != holder) return;
  Mix_HaltMusic();
  stream_holder_ = nullptr;
  stream_own_paused_ = false;
}

std::shared_ptr<Mix_Music> SdlMixerDevice::OpenStream(const std::filesystem::path& file) {
  if (!ok_) return nullptr;
  Mix_Music* raw = Mix_LoadMUS(file.c_str());
  if (!raw) {
    log_.Error("Audio: cannot load '" + file.string() + "': " + Mix_GetError());
    return nullptr;
  }
  return std::shared_ptr<Mix_Music>(raw, [](Mix_Music* m) { Mix_FreeMusic(m); });
}

void SdlMixerDevice::SetPaused(bool paused) {
  if (!ok_ || paused == paused_) return;
  paused_ = paused;
  if (paused) {
    paused_since_ = SteadySeconds();
    Mix_Pause(-1);
    if (stream_holder_) Mix_PauseMusic();
    return;
  }
  paused_total_ += SteadySeconds() - paused_since_;
  if (stream_holder_ && !stream_own_paused_) Mix_ResumeMusic();
  for (int c = 0; c < allocated_; ++c)
    if (in_use_[static_cast<size_t>(c)] && !own_paused_[static_cast<size_t>(c)]) Mix_Resume(c);
}

void SdlMixerDevice::SetOwnPause(int channel, bool paused) {
  if (channel >= 0 && channel < allocated_) own_paused_[static_cast<size_t>(channel)] = paused;
}

double SdlMixerDevice::Now() const {
  double now = SteadySeconds();
  return now - paused_total_ - (paused_ ? now - paused_since_ : 0);
}

unsigned SdlMixerDevice::finishedCount(int channel) const {
  return channel >= 0 && channel < kCountedChannels ? g_finished[static_cast<size_t>(channel)].load() : 0;
}

}  // namespace engine
