#include "engine/backend/audio/sdl_audio_voice.hpp"

#include <SDL_mixer.h>

#include <cmath>

#include "engine/backend/audio/sdl_mixer_device.hpp"
#include "engine/log/log.hpp"

namespace engine {

SdlAudioVoice::SdlAudioVoice(std::shared_ptr<SdlMixerDevice> device)
    : device_(std::move(device)), channel_(device_->AcquireChannel()) {}

SdlAudioVoice::~SdlAudioVoice() {
  DropStream();
  device_->ReleaseChannel(channel_);  // halts it before the chunk can be freed
  chunk_.reset();
}

void SdlAudioVoice::DropStream() {
  if (!device_->holdsStream(this)) return;
  device_->ReleaseStream(this);  // halted before it is freed
  music_.reset();
}

bool SdlAudioVoice::Load(const AudioClipRef& clip) {
  Stop();
  DropStream();
  chunk_.reset();
  if (clip.length >= kStreamSeconds && device_->ClaimStream(this)) {
    music_ = device_->OpenStream(clip.file);
    if (!music_) {
      device_->ReleaseStream(this);
      length_ = 0;
      return false;
    }
    Mix_VolumeMusic(volume_);
    const double seconds = Mix_MusicDuration(music_.get());
    length_ = seconds > 0 ? seconds : clip.length;
    return true;
  }
  chunk_ = device_->Load(clip.file);
  length_ = chunk_ ? device_->Seconds(*chunk_) : 0;
  return chunk_ != nullptr;
}

void SdlAudioVoice::Play(bool loop) {
  if ((!chunk_ && !music_) || channel_ < 0) return;
  loop_ = loop;
  paused_ = false;
  if (music_) {
    device_->SetStreamOwnPause(false);
    if (Mix_PlayMusic(music_.get(), loop ? -1 : 0) < 0) {
      device_->log().Error(std::string("Audio: cannot play a clip: ") + Mix_GetError());
      return;
    }
    if (device_->paused()) Mix_PauseMusic();
  } else {
    device_->SetOwnPause(channel_, false);
    if (Mix_PlayChannel(channel_, chunk_.get(), loop ? -1 : 0) < 0) {
      device_->log().Error(std::string("Audio: cannot play a clip: ") + Mix_GetError());
      return;
    }
    if (device_->paused()) Mix_Pause(channel_);
  }
  clock_.Start(device_->Now());
}

void SdlAudioVoice::Stop() {
  if (channel_ < 0) return;
  if (music_) {
    Mix_HaltMusic();
    device_->SetStreamOwnPause(false);
  } else {
    Mix_HaltChannel(channel_);
    device_->SetOwnPause(channel_, false);
  }
  paused_ = false;
  clock_.Reset();
}

void SdlAudioVoice::Pause() {
  if (channel_ < 0 || paused_ || !Sounding()) return;
  paused_ = true;
  if (music_) {
    device_->SetStreamOwnPause(true);
    Mix_PauseMusic();
  } else {
    device_->SetOwnPause(channel_, true);
    Mix_Pause(channel_);
  }
  clock_.Hold(device_->Now());
}

void SdlAudioVoice::Resume() {
  if (channel_ < 0 || !paused_) return;
  paused_ = false;
  if (music_) {
    device_->SetStreamOwnPause(false);
    if (!device_->paused()) Mix_ResumeMusic();
  } else {
    device_->SetOwnPause(channel_, false);
    if (!device_->paused()) Mix_Resume(channel_);
  }
  clock_.Run(device_->Now());
}

// Paused music still counts as playing in SDL_mixer, as a paused channel does.
bool SdlAudioVoice::Sounding() const {
  if (channel_ < 0) return false;
  return music_ ? Mix_PlayingMusic() != 0 : Mix_Playing(channel_) != 0;
}

bool SdlAudioVoice::Paused() const { return music_ ? Mix_PausedMusic() != 0 : Mix_Paused(channel_) != 0; }

bool SdlAudioVoice::playing() const { return Sounding() && !Paused(); }

bool SdlAudioVoice::paused() const { return paused_ && Sounding(); }

double SdlAudioVoice::time() const {
  if (!Sounding()) return 0;
  double pos = clock_.Position(device_->Now());
  if (loop_ && length_ > 0) return std::fmod(pos, length_);
  return pos < length_ ? pos : length_;
}

void SdlAudioVoice::SetVolume(float volume) {
  if (channel_ < 0) return;
  volume_ = static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
  Mix_Volume(channel_, volume_);
  if (music_) Mix_VolumeMusic(volume_);
}

void SdlAudioVoice::SetGroup(int group) {
  if (channel_ >= 0) Mix_GroupChannel(channel_, group > 0 ? group : -1);
}

}  // namespace engine
