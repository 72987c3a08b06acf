/*
 * Drives one mixer channel, or the device's single stream for long clips, on behalf of an audio
 * source. Load picks the route and the other methods follow streaming_. The mixer decides whether
 * sound is still going, while a separate clock supplies the position, so each start, hold and stop
 * must update both. Without a channel (-1) the voice stays silent.
 */
#include "engine/backend/audio/sdl_audio_voice.hpp"

#include <cmath>

#include "engine/backend/audio/sdl_mixer_device.hpp"
#include "engine/backend/audio/sound_clip.hpp"

namespace engine {

SdlAudioVoice::SdlAudioVoice(std::shared_ptr<SdlMixerDevice> device)
    : device_(std::move(device)), channel_(device_->AcquireChannel()) {}

SdlAudioVoice::~SdlAudioVoice() {
  // The device knows the stream's holder by this address, so the claim must end before the voice
  // does, or no other voice could take the stream.
  DropStream();
  device_->ReleaseChannel(channel_);  // halts it before the clip can be let go
  clip_.reset();
}

void SdlAudioVoice::DropStream() {
  streaming_ = false;
  device_->ReleaseStream(this);  // halted before it is freed
}

bool SdlAudioVoice::Load(const AudioClipRef& clip) {
  // Halts the old sound while streaming_ still tells which route it is on; only then are the
  // stream and the clip let go.
  Stop();
  DropStream();
  clip_.reset();
  // A 90 s clip takes the stream if it is free; a 3 s clip, or a long one while another voice
  // streams, is decoded whole below.
  if (clip.length >= kStreamSeconds && device_->ClaimStream(this)) {
    const auto seconds = device_->OpenStream(clip.file);
    if (!seconds) {
      // Gives the claim back so another voice can stream. With neither clip nor stream, Play then
      // does nothing.
      device_->ReleaseStream(this);
      length_ = 0;
      return false;
    }
    streaming_ = true;
    // The volume may have been set before this voice held the stream, so it is handed over here.
    device_->mixer()->SetStreamVolume(volume_);
    length_ = *seconds > 0 ? *seconds : clip.length;
    return true;
  }
  clip_ = device_->Load(clip.file);
  length_ = clip_ ? clip_->seconds() : 0;
  return clip_ != nullptr;
}

void SdlAudioVoice::Play(bool loop) {
  if ((!clip_ && !streaming_) || channel_ < 0) return;
  loop_ = loop;
  paused_ = false;
  {
    auto m = device_->mixer();
    if (streaming_)
      m->PlayStream(loop);
    else
      m->Play(channel_, clip_, loop);
  }
  clock_.Start(device_->Now());
}

void SdlAudioVoice::Stop() {
  if (channel_ < 0) return;
  {
    auto m = device_->mixer();
    if (streaming_)
      m->HaltStream();
    else
      m->Halt(channel_);
  }
  paused_ = false;
  clock_.Reset();
}

void SdlAudioVoice::Pause() {
  // A clip that has played to its end cannot be paused.
  if (channel_ < 0 || paused_ || !Sounding()) return;
  paused_ = true;
  {
    auto m = device_->mixer();
    if (streaming_)
      m->SetStreamOwnPause(true);
    else
      m->SetOwnPause(channel_, true);
  }
  clock_.Hold(device_->Now());
}

void SdlAudioVoice::Resume() {
  if (channel_ < 0 || !paused_) return;
  paused_ = false;
  {
    auto m = device_->mixer();
    if (streaming_)
      m->SetStreamOwnPause(false);
    else
      m->SetOwnPause(channel_, false);
  }
  clock_.Run(device_->Now());
}

// A paused clip still counts as sounding, as it does in the mixer.
bool SdlAudioVoice::Sounding() const {
  if (channel_ < 0) return false;
  auto m = device_->mixer();
  return streaming_ ? m->streamSounding() : m->sounding(channel_);
}

bool SdlAudioVoice::playing() const {
  if (channel_ < 0) return false;
  // One lock covers both questions, so the audio thread cannot end the clip between them.
  auto m = device_->mixer();
  return streaming_ ? m->streamSounding() && !m->streamPaused() : m->sounding(channel_) && !m->paused(channel_);
}

bool SdlAudioVoice::paused() const { return paused_ && Sounding(); }

double SdlAudioVoice::time() const {
  if (!Sounding()) return 0;
  double pos = clock_.Position(device_->Now());
  if (loop_ && length_ > 0) return std::fmod(pos, length_);
  // The clock runs beside the mixer and may get ahead: 3.02 s into a 3 s clip still sounding reads
  // 3.
  return pos < length_ ? pos : length_;
}

void SdlAudioVoice::SetVolume(float volume) {
  if (channel_ < 0) return;
  // Scales 0..1 to the mixer's whole steps: with a full volume of 128, 0.5 becomes 64. The value
  // is kept for a later move to the stream.
  volume_ = static_cast<int>(std::lround(volume * SoundMixer::kMaxVolume));
  auto m = device_->mixer();
  m->SetVolume(channel_, volume_);
  if (streaming_) m->SetStreamVolume(volume_);
}

void SdlAudioVoice::SetGroup(int group) {
  if (channel_ >= 0) device_->mixer()->SetGroup(channel_, group > 0 ? group : 0);
}

}  // namespace engine
