/*
 * Creates mixer groups on demand and keeps them in a function-local map.
 */
#include "core/audio_mixer.hpp"

#include <map>

#include "engine/audio/mixer_group.hpp"

std::shared_ptr<engine::MixerGroup> AudioMixer::Group(const std::string& name) {
  if (name.empty()) return nullptr;
  static std::map<std::string, std::shared_ptr<engine::MixerGroup>> groups;  // main thread only
  // A new name inserts a null pointer; the reference lets the assignment below fill the map's own
  // slot.
  auto& group = groups[name];
  if (!group) group = std::make_shared<engine::MixerGroup>(name);
  return group;
}
