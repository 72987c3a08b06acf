#pragma once

namespace engine {
class Log;
}

namespace kiblo {

// Mutes the game's music (the "Music" mixer group) or every other sound (the "Effects" and
// "Voice" groups: taps, pops and the cheers) for the rest of the run. The groups are shared
// by every sound that names them, so this holds for sounds made later too. What is muted
// is logged.
class SoundSwitches {
 public:
  static void Apply(bool muteMusic, bool muteEffects, engine::Log& log);
};

}  // namespace kiblo
