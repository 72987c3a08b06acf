/*
 * Runs the spoken name as one routine at a time: SayAfterCheer starts Speak, which waits out the
 * reveal sounds and then hands the voice to the audio manager. Hush is the one way to cancel,
 * shared by a new name, OnEggChange and OnDestroy.
 */
#include "gameplay/item_name_voice.hpp"

#include "core/audio_manager.hpp"
#include "core/game_events.hpp"
#include "core/item.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/store/audio_clip.hpp"

namespace {

// A paused sound still counts as sounding, so the name waits through a pause. A missing manager or
// sound counts as silent, so the wait can end.
bool Sounding(const std::string& name) {
  AudioManager* audio = AudioManager::Instance.get();
  Sound* sound = audio ? audio->Find(name) : nullptr;
  return sound && sound->source && (sound->source->isPlaying() || sound->source->isPaused());
}

}  // namespace

void ItemNameVoice::Awake() {
  if (!ClaimInstance()) return;
  GameEvents::OnEggChange.Add(this, &ItemNameVoice::Hush);
  subscribed_ = true;
}

void ItemNameVoice::OnDestroy() {
  // A duplicate never subscribed, so its end must not silence the real instance's name.
  if (subscribed_) {
    GameEvents::OnEggChange.Remove(this, &ItemNameVoice::Hush);
    Hush();  // the name belongs to this screen
  }
  if (Instance.get() == this) Instance.reset();
}

void ItemNameVoice::SayAfterCheer(const std::shared_ptr<Item>& item, const std::string& cheer) {
  if (!Enabled || !item) return;
  if (!item->itemVoice.clip) {
    context().log().Warning("ItemNameVoice: item \"" + item->name() + "\" has no voice; its name is not said");
    return;
  }
  // Must come before waiting_ is overwritten, or Hush could no longer reach the old routine.
  Hush();
  waiting_ = StartRoutine(Speak(item, cheer));
}

void ItemNameVoice::Hush() {
  StopRoutine(waiting_);
  waiting_ = {};
  if (auto* audio = AudioManager::Instance.get()) audio->StopSaying();
}

// Both parameters are copies because the routine outlives the caller's arguments.
engine::Routine ItemNameVoice::Speak(std::shared_ptr<Item> item, std::string cheer) {
  auto cheered = engine::Until([cheer] { return !Sounding(cheer) && !Sounding("SpawnItem"); });  // named: g++ 12
  co_await cheered;
  co_await engine::RealSeconds(Gap);
  AudioManager* audio = AudioManager::Instance.get();
  if (!audio) co_return;
  audio->Say(item->itemVoice);
  context().log().Info("Spoken name: " + item->name() + " (" + item->itemVoice.clip->path + ")");
}
