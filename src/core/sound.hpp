#pragma once
#include <memory>
#include <string>

#include "engine/scene/ref.hpp"

namespace engine {
class AudioSource;
class MixerGroup;
class RecordReader;
struct AudioClip;
}  // namespace engine

// One named sound: an entry of the audio manager's list, and the sound an item carries.
struct Sound {
  std::string name;  // the key it is played by (ordinal)
  std::shared_ptr<engine::AudioClip> clip;
  std::shared_ptr<engine::MixerGroup> output;  // null: straight to the output
  float volume = 1;
  bool loop = false;
  // Made by the audio manager at set-up; empty before, and for an item's sound.
  engine::Ref<engine::AudioSource> source;

  // From a content object {name, clip, output, volume, loop}; `output` names a mixer group.
  static Sound Read(engine::RecordReader& reader);
};
