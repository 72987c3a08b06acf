#pragma once
#include <memory>
#include <string>

namespace engine {
class MixerGroup;
}

// The game's mixer groups by name ("Music", "Effects", "Voice"). A group is made the first
// time its name is mentioned and shared for the rest of the process, so every sound that
// names a group is routed to the same one and a volume set on it reaches them all.
class AudioMixer {
 public:
  // Null for an empty name (the sound goes straight to the output).
  static std::shared_ptr<engine::MixerGroup> Group(const std::string& name);
};
