/*
 * Puts one audio source in each of the mixer groups Music, Effects and Voice and checks their
 * effective volumes under the four settings of the two mute switches. The voice follows the
 * effects switch. The sources outlive the loop, so each Apply has to replace what the one before
 * it set.
 */
#include "app/sound_switches.hpp"

#include <gtest/gtest.h>

#include "core/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/testing/test_app.hpp"

namespace {

TEST(SoundSwitches, MusicAndEffectsAreMutedApart) {
  engine::TestApp t;
  auto source = [&](const char* group) -> engine::AudioSource& {
    auto& s = t.world().CreateObject(group).AddComponent<engine::AudioSource>();
    s.SetOutputAudioMixerGroup(AudioMixer::Group(group));
    s.SetVolume(0.8f);
    return s;
  };
  engine::AudioSource& music = source("Music");
  engine::AudioSource& effects = source("Effects");
  engine::AudioSource& voice = source("Voice");
  struct Case {
    bool muteMusic, muteEffects;
  };
  // Both off comes last, after both were muted, to show that 0.8 returns.
  for (Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.muteMusic) + " " + std::to_string(c.muteEffects));
    kiblo::SoundSwitches::Apply(c.muteMusic, c.muteEffects, t.app().log());
    EXPECT_FLOAT_EQ(music.effectiveVolume(), c.muteMusic ? 0.0f : 0.8f);
    EXPECT_FLOAT_EQ(effects.effectiveVolume(), c.muteEffects ? 0.0f : 0.8f);
    EXPECT_FLOAT_EQ(voice.effectiveVolume(), c.muteEffects ? 0.0f : 0.8f);
  }
}

}  // namespace
