#include "app/sound_switches.hpp"

#include "core/audio_mixer.hpp"
#include "engine/audio/mixer_group.hpp"

namespace kiblo {

void SoundSwitches::Apply(bool muteMusic, bool muteEffects) {
  AudioMixer::Group("Music")->SetMute(muteMusic);
  for (const char* group : {"Effects", "Voice"}) AudioMixer::Group(group)->SetMute(muteEffects);
}

}  // namespace kiblo
