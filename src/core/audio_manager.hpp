#pragma once
#include <string>
#include <vector>

#include "core/sound.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/single_instance.hpp"

class AudioManagerRecord;

// All the game's sound, played by name from one persistent component. Each entry gets one
// audio source on the manager's object, so a sound never overlaps itself and a looping
// music entry carries on across scene loads. Names are compared ordinally; of two entries
// with one name only the first is ever found. An unknown name logs the warning
// "Sound: <name> not found!" and does nothing else.
class AudioManager : public engine::SingleInstance<AudioManager> {
 public:
  // Editor order (Configure, or the "AudioManager" record read on creation when the
  // builder set none).
  std::vector<Sound> sounds;

  void Configure(const AudioManagerRecord& record);

  // Plays the entry from the start unless its source is already playing.
  void Play(const std::string& name);
  void Stop(const std::string& name);
  void Pause(const std::string& name);
  // Stops every entry that has a source, and the line being said.
  void StopAll();
  // The entry of that name, or null (no warning).
  Sound* Find(const std::string& name);

  // Says a one-off line that is not in the list (an item's spoken name) on the manager's
  // own speaking source (made on the first line), with the line's clip, group and volume: a line already being said
  // stops first. A line without a clip does nothing.
  void Say(const Sound& line);
  void StopSaying();
  // A line is sounding (or held by a pause).
  bool saying() const;

  // Becomes Instance (a duplicate destroys its own object) and persists; one source per
  // entry, set to its clip, group, volume and loop; nothing plays.
  void Awake() override;
  void OnDestroy() override;

 private:
  // The entry, or null after the not-found warning.
  Sound* Lookup(const std::string& name);

  bool configured_ = false;
  engine::Ref<engine::AudioSource> speaker_;
};
