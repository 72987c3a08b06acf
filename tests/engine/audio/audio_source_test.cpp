/*
 * Checks how audio sources play, pause and set their volume, without a sound device. Most tests
 * put a NullAudioSystem in the app, which works out positions from the app's clock, so running the
 * app for some seconds is what moves a clip on. The last test swaps in a system whose voices only
 * record the volume and group they are told, to check the mixing sums.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/null_audio_system.hpp"
#include "engine/testing/test_app.hpp"

namespace {

using engine::AudioClipRef;
using engine::AudioSource;

// The order of the members matters: audio is built from the clock of t, so t must come first.
struct Fixture {
  engine::TestApp t;
  std::shared_ptr<engine::NullAudioSystem> audio = std::make_shared<engine::NullAudioSystem>(t.app().time());
  Fixture() {
    audio->SetClipLength("short.ogg", 0.5);
    t.app().SetAudio(audio);
  }
  // Each call makes another object named "Speaker", so a lookup by that name is clear only while
  // there is one.
  AudioSource& Source(const char* clip, bool loop = false) {
    auto& s = t.world().CreateObject("Speaker").AddComponent<AudioSource>();
    s.SetClip({clip, "clip"});
    s.SetLoop(loop);
    return s;
  }
};

struct PlayCase {
  bool loop;
  double timeScale;
  double after;
  bool playing;
};

class NullAudioTiming : public ::testing::TestWithParam<PlayCase> {};

// A clip plays for its length of real time, whatever the time scale; a loop goes on.
TEST_P(NullAudioTiming, PlayingFollowsRealTime) {
  const PlayCase c = GetParam();
  Fixture f;
  f.t.app().time().SetTimeScale(c.timeScale);
  auto& s = f.Source("short.ogg", c.loop);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  f.t.RunFor(c.after);
  EXPECT_EQ(s.isPlaying(), c.playing);
  if (!c.playing) {
    EXPECT_EQ(s.time(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NullAudioTiming,
                         ::testing::Values(PlayCase{false, 1, 0.45, true}, PlayCase{false, 1, 0.55, false},
                                           PlayCase{false, 0, 0.45, true}, PlayCase{false, 0, 0.55, false},
                                           PlayCase{true, 1, 1.3, true}, PlayCase{true, 0, 1.3, true}));

TEST(NullAudio, PauseHoldsThePositionAndPlayRestarts) {
  Fixture f;
  auto& s = f.Source("short.ogg");
  s.Play();
  f.t.RunFor(0.2);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  f.t.RunFor(2);
  EXPECT_NEAR(s.time(), 0.2, 1e-6);
  s.UnPause();
  // Goes on from 0.2 to 0.45, short of the end at 0.5; the 0.1 s run below then passes it.
  f.t.RunFor(0.25);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.45, 1e-6);
  f.t.RunFor(0.1);
  EXPECT_FALSE(s.isPlaying());
  s.Play();  // after the end: from the start again
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.time(), 0);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FALSE(s.isPaused());
}

// An ad pauses what plays (music on a persistent object too) and unpauses everything after.
TEST(NullAudio, PauseAllPlayingAndUnPauseAll) {
  Fixture f;
  auto& music = f.Source("music.ogg", true);
  // Done before the other sources are made, while "Speaker" can only mean the music's object.
  f.t.world().FindPath("Speaker")->MarkPersistent();
  auto& effect = f.Source("short.ogg");
  auto& finished = f.Source("short.ogg");
  auto& held = f.Source("short.ogg");
  finished.Play();
  // Longer than the 0.5 s clip, so this source has ended before the pause and must not be brought
  // back by UnPauseAll.
  f.t.RunFor(0.6);
  music.Play();
  effect.Play();
  held.Play();
  held.Pause();
  AudioSource::PauseAllPlaying(f.t.world());
  EXPECT_FALSE(music.isPlaying());
  EXPECT_FALSE(effect.isPlaying());
  // Six times the effect's length: it can still be playing afterwards only if the pause held its
  // position.
  f.t.RunFor(3);
  AudioSource::UnPauseAll(f.t.world());
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(effect.isPlaying());
  // UnPauseAll also resumes a source that was paused on its own, unlike lifting the system's pause
  // in the next test.
  EXPECT_TRUE(held.isPlaying());
  EXPECT_FALSE(finished.isPlaying());
}

// The listener's pause holds every voice; lifting it leaves a source paused on its own paused.
TEST(NullAudio, SystemPauseHoldsAllButKeepsOwnPauses) {
  Fixture f;
  auto& a = f.Source("short.ogg");
  auto& b = f.Source("short.ogg");
  a.Play();
  b.Play();
  b.Pause();
  f.audio->SetPaused(true);
  // Twice the clip's length, yet the position must still be 0 once the pause is lifted.
  f.t.RunFor(1);
  EXPECT_FALSE(a.isPlaying());
  f.audio->SetPaused(false);
  EXPECT_TRUE(a.isPlaying());
  EXPECT_NEAR(a.time(), 0, 1e-6);
  EXPECT_TRUE(b.isPaused());
}

TEST(NullAudio, DisabledSourceStopsAndCannotPlay) {
  Fixture f;
  auto& s = f.Source("short.ogg", true);
  s.Play();
  s.object().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(f.t.logs().Count("cannot play a disabled audio source", engine::LogLevel::Warning), 1u);
}

TEST(NullAudio, LengthOfAWavFileComesFromItsHeader) {
  Fixture f;
  auto file = f.t.dataDir() / "tone.wav";
  {
    // At one byte a sample, 2000 bytes / 8000 a second = 0.25 s. The inner block closes the file,
    // so its bytes are written out before the length is read.
    const uint32_t rate = 8000, bytes = 2000;  // 8-bit mono: 0.25 s
    std::ofstream out(file, std::ios::binary);
    // WAV numbers are little-endian, so the lowest byte goes first: 8000 (0x1F40) is written as 40
    // 1F 00 00.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v)); out.put(static_cast<char>(v >> 8)); };
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    out.write("RIFF", 4); u32(36 + bytes); out.write("WAVEfmt ", 8); u32(16);
    u16(1); u16(1); u32(rate); u32(rate); u16(1); u16(8);
    out.write("data", 4); u32(bytes);
    out << std::string(bytes, '\x80');
  }
  auto& s = f.Source(file.c_str());
  EXPECT_DOUBLE_EQ(s.length(), 0.25);
  EXPECT_DOUBLE_EQ(f.Source("unknown.ogg").length(), 1.0);  // the default
  auto& known = f.t.world().CreateObject("Known").AddComponent<AudioSource>();
  known.SetClip({"theme.ogg", "theme", 2.5});  // a length the content read from the header
  EXPECT_DOUBLE_EQ(known.length(), 2.5);
}

// Records what a source tells its voice.
struct Recorded {
  std::vector<float> volumes;
  int group = -1;
};
class RecordingVoice final : public engine::AudioVoice {
 public:
  explicit RecordingVoice(Recorded& r) : r_(r) {}
  bool Load(const AudioClipRef&) override { return true; }
  double length() const override { return 1; }
  void Play(bool) override {}
  void Stop() override {}
  void Pause() override {}
  void Resume() override {}
  // Reports false even after Play, so the volume checks below need a source that updates its voice
  // regardless.
  bool playing() const override { return false; }
  bool paused() const override { return false; }
  double time() const override { return 0; }
  void SetVolume(float v) override { r_.volumes.push_back(v); }
  void SetPitch(float) override {}
  void SetGroup(int g) override { r_.group = g; }

 private:
  // Refers to the record inside the system, which must therefore outlive its voices.
  Recorded& r_;
};
class RecordingSystem final : public engine::AudioSystem {
 public:
  Recorded recorded;
  // All voices write to one record, which is clear only with a single source, as in the test
  // below.
  std::unique_ptr<engine::AudioVoice> CreateVoice() override { return std::make_unique<RecordingVoice>(recorded); }
  void SetPaused(bool) override {}
  bool paused() const override { return false; }
};

TEST(AudioSource, VoiceVolumeIsSourceTimesGroupsAndFollowsChanges) {
  engine::TestApp t;
  auto system = std::make_shared<RecordingSystem>();
  t.app().SetAudio(system);
  auto master = std::make_shared<engine::MixerGroup>("Master");
  auto music = std::make_shared<engine::MixerGroup>("Music", master);
  master->SetVolume(0.8f);
  music->SetVolume(0.5f);
  auto& s = t.world().CreateObject("Speaker").AddComponent<AudioSource>();
  s.SetClip({"bgm.ogg", "BGM"});
  s.SetVolume(0.5f);
  s.SetOutputAudioMixerGroup(music);
  s.Play();
  ASSERT_FALSE(system->recorded.volumes.empty());
  // Source 0.5 x music 0.5 x master 0.8 = 0.2.
  EXPECT_FLOAT_EQ(system->recorded.volumes.back(), 0.2f);
  EXPECT_EQ(system->recorded.group, music->id());
  // Muting the parent group must silence a source that is routed to its child.
  master->SetMute(true);
  t.Step();
  EXPECT_FLOAT_EQ(system->recorded.volumes.back(), 0.0f);
  master->SetMute(false);
  music->SetVolume(1);
  // The groups alone would now give 0.5 x 1 x 0.8 = 0.4, so the silence checked next comes from
  // the source's own mute; lifting it brings back 0.4.
  s.SetMute(true);
  t.Step();
  EXPECT_FLOAT_EQ(system->recorded.volumes.back(), 0.0f);
  s.SetMute(false);
  t.Step();
  EXPECT_FLOAT_EQ(system->recorded.volumes.back(), 0.4f);
}

}  // namespace
