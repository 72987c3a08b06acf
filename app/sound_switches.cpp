/*
 * Passes two switches on to three mixer groups, with one switch governing both Effects and Voice.
 */
#include "app/sound_switches.hpp"

#include "core/audio_mixer.hpp"
#include "engine/audio/mixer_group.hpp"
#include "engine/log/log.hpp"

namespace kiblo {

void SoundSwitches::Apply(bool muteMusic, bool muteEffects, engine::Log& log) {
  // The flag is handed over when it is false too.
  AudioMixer::Group("Music")->SetMute(muteMusic);
  for (const char* group : {"Effects", "Voice"}) AudioMixer::Group(group)->SetMute(muteEffects);
  if (muteMusic) log.Info("Muted: the music");
  if (muteEffects) log.Info("Muted: the sound effects");
}

}  // namespace kiblo
