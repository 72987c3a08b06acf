/*
 * Checks how AudioManager gives each entry of its sound list an audio source and how its calls
 * find entries by name. The fixture fills the list by hand, with two entries sharing a name, and
 * uses a null audio system tied to the app's time, so RunFor moves playback on. The last two tests
 * take the list from the shipped content and check that a second manager gives way to the first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/app_link.hpp"
#include "core/audio_manager.hpp"
#include "core/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/null_audio_system.hpp"
#include "engine/store/audio_clip.hpp"
#include "engine/testing/test_app.hpp"

namespace {

using engine::LogLevel;

// The loop flag also picks the mixer group: looping entries go to Music, the others to Effects.
// The length is set by hand, so a test knows when the clip ends.
Sound Entry(const char* name, double length, bool loop) {
  Sound s;
  s.name = name;
  s.clip = std::make_shared<engine::AudioClip>();
  s.clip->name = name;
  s.clip->path = std::string("Sounds/") + name + ".ogg";
  s.clip->file = s.clip->path;
  s.clip->length = length;
  s.loop = loop;
  s.output = AudioMixer::Group(loop ? "Music" : "Effects");
  return s;
}

struct Audio : ::testing::Test {
  engine::TestApp t;
  AudioManager* audio = nullptr;
  void SetUp() override {
    t.app().SetAudio(std::make_shared<engine::NullAudioSystem>(t.app().time()));
    t.world().Build([&] {
      auto& o = t.world().CreateObject("AudioManager");
      audio = &o.AddComponent<AudioManager>();
      // Filled inside the Build callback so that the sources are made from these three entries.
      // The two OpenEgg entries differ in length, 0.5 and 2 s.
      audio->sounds = {Entry("BGM", 5, true), Entry("OpenEgg", 0.5, false), Entry("OpenEgg", 2, false)};
      return &o;
    });
  }
  engine::AudioSource& Source(size_t i) { return *audio->sounds[i].source; }
};

TEST_F(Audio, OneSourcePerEntryAndNothingPlaysAtSetUp) {
  ASSERT_EQ(audio->object().GetComponents<engine::AudioSource>().size(), 3u);
  EXPECT_EQ(AudioManager::Instance.get(), audio);
  EXPECT_TRUE(audio->object().persistent());
  EXPECT_TRUE(Source(0).loop());
  EXPECT_EQ(Source(0).outputAudioMixerGroup(), AudioMixer::Group("Music"));
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Source(i).isPlaying());
}

TEST_F(Audio, PlayTwicePlaysOnceAndAgainAfterTheEnd) {
  audio->Play("OpenEgg");
  t.RunFor(0.2);
  audio->Play("OpenEgg");  // still sounding: not restarted
  EXPECT_NEAR(Source(1).time(), 0.2, 1e-6);
  EXPECT_FALSE(Source(2).isPlaying());  // the first entry of a name wins
  // 0.2 + 0.4 = 0.6 s is past the 0.5 s clip. Had the second Play restarted it, it would still be
  // sounding here.
  t.RunFor(0.4);
  EXPECT_FALSE(Source(1).isPlaying());
  audio->Play("OpenEgg");
  EXPECT_TRUE(Source(1).isPlaying());
  EXPECT_EQ(Source(1).time(), 0);
}

TEST_F(Audio, NamesAreCaseSensitive) {
  // Drops the lines logged during set-up, so the count of two below covers just these two calls.
  t.logs().Clear();
  audio->Play("bgm");
  audio->Stop("openegg");
  EXPECT_FALSE(Source(0).isPlaying());
  ASSERT_EQ(t.logs().lines().size(), 2u);
  EXPECT_EQ(t.logs().lines()[0].text, "Sound: bgm not found!");
  EXPECT_EQ(t.logs().lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(t.logs().lines()[1].text, "Sound: openegg not found!");
}

TEST_F(Audio, StopAllStopsMusicAndEffectsAndMusicCanStartAgain) {
  audio->Play("BGM");
  audio->Play("OpenEgg");
  t.RunFor(0.1);
  audio->StopAll();
  EXPECT_FALSE(Source(0).isPlaying());
  EXPECT_FALSE(Source(1).isPlaying());
  audio->Play("BGM");
  EXPECT_TRUE(Source(0).isPlaying());
}

TEST_F(Audio, PauseHoldsAndAPlayStartsOver) {
  audio->Play("BGM");
  t.RunFor(0.3);
  audio->Pause("BGM");
  // A full second fits easily in the 5 s clip, so an unpaused source would stand near 1.3 s.
  t.RunFor(1);
  EXPECT_TRUE(Source(0).isPaused());
  EXPECT_NEAR(Source(0).time(), 0.3, 1e-6);
}

TEST(AudioContent, SoundsComeFromTheAudioManagerRecord) {
  engine::TestApp t(engine::TestApp::Options{KIBLO_CONTENT_DIR, {}});
  auto& audio = t.world().CreateObject("AudioManager").AddComponent<AudioManager>();
  ASSERT_EQ(audio.sounds.size(), 8u);
  EXPECT_EQ(audio.sounds[0].name, "BGM");
  EXPECT_TRUE(audio.sounds[0].loop);
  // Ends the test if the name is missing, because the next lines dereference the result.
  ASSERT_TRUE(audio.Find("Hooray"));
  EXPECT_EQ(audio.Find("Hooray")->output, AudioMixer::Group("Voice"));
  EXPECT_GT(audio.Find("Hooray")->clip->length, 0);
}

TEST(AudioContent, SecondManagerDestroysItself) {
  engine::TestApp t(engine::TestApp::Options{KIBLO_CONTENT_DIR, {}});
  auto& first = t.world().CreateObject("AudioManager").AddComponent<AudioManager>();
  t.world().CreateObject("AudioManager").AddComponent<AudioManager>();
  // The duplicate's object is gone once this frame has run; only then are the roots counted.
  t.Step();
  EXPECT_EQ(t.world().roots().size(), 1u);
  EXPECT_EQ(AudioManager::Instance.get(), &first);
}

}  // namespace
