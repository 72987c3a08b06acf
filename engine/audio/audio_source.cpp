/*
 * Plays one clip at a time through a backend voice that is created only when first needed; the
 * clip is loaded by the first Play or length query. Volume, mute and mixer group are merely stored
 * by their setters and reach the voice through ApplyVolume, at Play and on each Update, while
 * pitch is passed on directly. Disabling the component stops the voice and destroying it releases
 * the voice.
 */
#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"

namespace engine {

void AudioSource::SetClip(AudioClipRef clip) {
  // Setting the same clip again neither interrupts playback nor retries a failed load. A different
  // clip clears both flags and so gets its own attempt.
  if (clip == clip_) return;
  if (voice_) voice_->Stop();
  clip_ = std::move(clip);
  loaded_ = load_failed_ = false;
}

void AudioSource::SetVolume(float volume) { volume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume; }

void AudioSource::SetMute(bool mute) { mute_ = mute; }

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  if (voice_) voice_->SetPitch(pitch);
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<MixerGroup> group) { output_ = std::move(group); }

float AudioSource::effectiveVolume() const {
  if (mute_) return 0;
  return volume_ * (output_ ? output_->effectiveVolume() : 1.0f);
}

AudioVoice* AudioSource::Voice() {
  if (!voice_) {
    voice_ = context().audio().CreateVoice();
    // Passes on a pitch that was set while there was no voice to receive it.
    voice_->SetPitch(pitch_);
  }
  return voice_.get();
}

// Loading goes through Voice(), which creates the voice, so Play and length() can use voice_
// without a null check once this returns true.
bool AudioSource::EnsureLoaded() {
  if (loaded_) return true;
  if (load_failed_ || clip_.empty()) return false;
  if (!Voice()->Load(clip_)) {
    load_failed_ = true;  // the voice logged why; one line per clip, not per Play
    return false;
  }
  loaded_ = true;
  return true;
}

// Sends only values that differ from the last ones sent, which keeps the call from every Update
// cheap. Group 0 stands for no mixer group.
void AudioSource::ApplyVolume() {
  if (!voice_) return;
  float v = effectiveVolume();
  if (v != applied_volume_) voice_->SetVolume(applied_volume_ = v);
  int group = output_ ? output_->id() : 0;
  if (group != applied_group_) voice_->SetGroup(applied_group_ = group);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    context().log().Warning("AudioSource: cannot play a disabled audio source (" + DebugName() + ")");
    return;
  }
  if (clip_.empty()) {
    context().log().Warning("AudioSource: no clip to play (" + DebugName() + ")");
    return;
  }
  if (!EnsureLoaded()) return;
  // Brings the voice up to date before it sounds; otherwise it would start at the old volume and
  // correct itself only at the next Update.
  ApplyVolume();
  voice_->Play(loop_);
}

void AudioSource::Stop() {
  if (voice_) voice_->Stop();
}

void AudioSource::Pause() {
  if (voice_) voice_->Pause();
}

void AudioSource::UnPause() {
  if (voice_) voice_->Resume();
}

bool AudioSource::isPlaying() const { return voice_ && voice_->playing(); }
bool AudioSource::isPaused() const { return voice_ && voice_->paused(); }
double AudioSource::time() const { return voice_ ? voice_->time() : 0; }

// May load the clip to learn its length, hence not const; gives 0 when there is no clip or loading
// failed.
double AudioSource::length() { return EnsureLoaded() ? voice_->length() : 0; }

void AudioSource::PauseAllPlaying(World& world) {
  for (AudioSource* s : world.FindObjectsOfType<AudioSource>())
    if (s->isPlaying()) s->Pause();
}

// Nothing records which sources PauseAllPlaying paused, so a source paused on its own is told to
// resume as well.
void AudioSource::UnPauseAll(World& world) {
  for (AudioSource* s : world.FindObjectsOfType<AudioSource>()) s->UnPause();
}

// Runs at every enabling, so a source that was disabled and enabled again starts anew. Checking
// the clip here avoids Play's warning for a source without one.
void AudioSource::OnEnable() {
  if (play_on_awake_ && !clip_.empty()) Play();
}

// Mixer group volumes can change at any time (a settings slider); follow them each frame.
void AudioSource::Update() { ApplyVolume(); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { voice_.reset(); }

}  // namespace engine
