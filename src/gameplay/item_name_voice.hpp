#pragma once
#include <memory>
#include <string>

#include "engine/routine/routine.hpp"
#include "engine/scene/single_instance.hpp"

class Item;

// Says the revealed item's name ("Pretzel!") for children who cannot read the label yet:
// once the reveal's own sounds ("SpawnItem" and its cheer) have ended, the item's voice plays
// through the audio manager and one info line names it. Tapping the item away (OnEggChange)
// stops the name, and a name still waiting for its cheer never comes, so the name never
// sounds over the item's flight to the album or anything of the next egg; leaving the screen
// stops it too.
class ItemNameVoice : public engine::SingleInstance<ItemNameVoice> {
 public:
  // The "spoken_names" setting: off, no name is said. Class-wide, set before the first scene.
  static inline bool Enabled = true;
  // Silence between the cheer's end and the name, in seconds of real time (as sound runs).
  static constexpr double Gap = 0.1;

  // Says `item`'s name once `cheer` and "SpawnItem" are no longer sounding; a name already
  // waiting or being said gives way to this one. Nothing when switched off, or when the item
  // has no voice (a warning: the content checker reports that too).
  void SayAfterCheer(const std::shared_ptr<Item>& item, const std::string& cheer);
  // Stops the name being said, and one still waiting.
  void Hush();

  // Becomes Instance (a duplicate destroys its own object) and listens to OnEggChange.
  void Awake() override;
  // Stops the name (the instance only).
  void OnDestroy() override;

 private:
  engine::Routine Speak(std::shared_ptr<Item> item, std::string cheer);

  engine::RoutineHandle waiting_;
  bool subscribed_ = false;
};
