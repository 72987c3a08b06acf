/*
 * Turns a list of sounds into audio sources and plays them by name. Awake claims the single
 * instance, takes the list from Configure or from the content record, and builds a source for each
 * entry; Play, Stop and Pause then reach that source through Lookup. Spoken lines take a separate
 * path through speaker_, which Say creates when first needed and StopAll also silences.
 */
#include "core/audio_manager.hpp"

#include "core/audio_manager_record.hpp"
#include "core/game_record_types.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/audio_clip.hpp"
#include "engine/store/resource_store.hpp"

void AudioManager::Configure(const AudioManagerRecord& record) {
  sounds = record.sounds;
  configured_ = true;
}

void AudioManager::Awake() {
  // A duplicate leaves here, before it loads the record or adds any source.
  if (!ClaimInstance()) return;
  object().MarkPersistent();
  // Configure sets configured_ even for an empty list, so a builder that supplies no sounds is not
  // overridden by the record.
  if (!configured_ && sounds.empty()) {
    auto& store = context().resources();
    GameRecordTypes::Register(store);
    if (auto record = store.Load<AudioManagerRecord>(AudioManagerRecord::AssetName)) {
      Configure(*record);
    } else {
      context().log().Error("AudioManager: no \"AudioManager\" record in the content; no sound will play");
    }
  }
  for (auto& sound : sounds) {
    auto& source = object().AddComponent<engine::AudioSource>();
    // An entry without a clip still gets a source with its group, volume and loop, and its name
    // still resolves.
    if (sound.clip) source.SetClip({sound.clip->file, sound.clip->name, sound.clip->length});
    source.SetOutputAudioMixerGroup(sound.output);
    source.SetVolume(sound.volume);
    source.SetLoop(sound.loop);
    sound.source = &source;
  }
}

void AudioManager::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the surviving instance.
  if (Instance.get() == this) Instance.reset();
}

Sound* AudioManager::Find(const std::string& name) {
  for (auto& sound : sounds)
    if (sound.name == name) return &sound;
  return nullptr;
}

Sound* AudioManager::Lookup(const std::string& name) {
  Sound* sound = Find(name);
  if (!sound) context().log().Warning("Sound: " + name + " not found!");
  return sound;
}

void AudioManager::Play(const std::string& name) {
  Sound* sound = Lookup(name);
  if (!sound || !sound->source) return;
  if (sound->source->isPlaying()) return;
  sound->source->Play();
}

void AudioManager::Stop(const std::string& name) {
  Sound* sound = Lookup(name);
  if (sound && sound->source) sound->source->Stop();
}

void AudioManager::Pause(const std::string& name) {
  Sound* sound = Lookup(name);
  if (sound && sound->source) sound->source->Pause();
}

void AudioManager::StopAll() {
  for (auto& sound : sounds)
    if (sound.source) sound.source->Stop();
  StopSaying();
}

void AudioManager::Say(const Sound& line) {
  if (!line.clip) return;
  if (!speaker_) speaker_ = &object().AddComponent<engine::AudioSource>();
  speaker_->Stop();
  speaker_->SetClip({line.clip->file, line.clip->name, line.clip->length});
  speaker_->SetOutputAudioMixerGroup(line.output);
  speaker_->SetVolume(line.volume);
  // line.loop is ignored: a looping line would keep saying() true until something stopped it.
  speaker_->SetLoop(false);
  speaker_->Play();
}

void AudioManager::StopSaying() {
  if (speaker_) speaker_->Stop();
}

bool AudioManager::saying() const { return speaker_ && (speaker_->isPlaying() || speaker_->isPaused()); }
