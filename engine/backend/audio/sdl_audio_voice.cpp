#include "engine/backend/audio/sdl_audio_voice.hpp"

#include <SDL_mixer.h>

#include <cmath>

#include "engine/backend/audio/sdl_mixer_device.hpp"
#include "engine/log/log.hpp"

namespace engine {

SdlAudioVoice::SdlAudioVoice(std::shared_ptr<SdlMixerDevice> device)
    : device_(std::move(device)), channel_(device_->AcquireChannel()) {}

SdlAudioVoice::~SdlAudioVoice() {
  device_->ReleaseChannel(channel_);  // halts it before the chunk can be freed
  chunk_.reset();
}

bool SdlAudioVoice::Load(const AudioClipRef& clip) {
  Stop();
  chunk_ = device_->Load(clip.file);
  length_ = chunk_ ? device_->Seconds(*chunk_) : 0;
  return chunk_ != nullptr;
}

void SdlAudioVoice::Play(bool loop) {
  if (!chunk_ || channel_ < 0) return;
  loop_ = loop;
  paused_ = false;
  device_->SetOwnPause(channel_, false);
  if (Mix_PlayChannel(channel_, chunk_.get(), loop ? -1 : 0) < 0) {
    device_->log().Error(std::string("Audio: cannot play a clip: ") + Mix_GetError());
    return;
  }
  if (device_->paused()) Mix_Pause(channel_);
  clock_.Start(device_->Now());
}

void SdlAudioVoice::Stop() {
  if (channel_ < 0) return;
  Mix_HaltChannel(channel_);
  paused_ = false;
  device_->SetOwnPause(channel_, false);
  clock_.Reset();
}

void SdlAudioVoice::Pause() {
  if (channel_ < 0 || paused_ || !Mix_Playing(channel_)) return;
  paused_ = true;
  device_->SetOwnPause(channel_, true);
  Mix_Pause(channel_);
  clock_.Hold(device_->Now());
}

void SdlAudioVoice::Resume() {
  if (channel_ < 0 || !paused_) return;
  paused_ = false;
  device_->SetOwnPause(channel_, false);
  if (!device_->paused()) Mix_Resume(channel_);
  clock_.Run(device_->Now());
}

bool SdlAudioVoice::Sounding() const { return channel_ >= 0 && Mix_Playing(channel_) != 0; }

bool SdlAudioVoice::playing() const { return Sounding() && !Mix_Paused(channel_); }

bool SdlAudioVoice::paused() const { return paused_ && Sounding(); }

double SdlAudioVoice::time() const {
  if (!Sounding()) return 0;
  double pos = clock_.Position(device_->Now());
  if (loop_ && length_ > 0) return std::fmod(pos, length_);
  return pos < length_ ? pos : length_;
}

void SdlAudioVoice::SetVolume(float volume) {
  if (channel_ >= 0) Mix_Volume(channel_, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void SdlAudioVoice::SetGroup(int group) {
  if (channel_ >= 0) Mix_GroupChannel(channel_, group > 0 ? group : -1);
}

}  // namespace engine
