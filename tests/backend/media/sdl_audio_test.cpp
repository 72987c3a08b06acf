/*
 * Plays a short generated tone through sources and voices on SDL's dummy driver and checks their
 * state against the mixer's. Each test builds its own Fixture, which sets the audio system into
 * the app and opens a device handle to read the channels and the stream that system uses. Sound
 * advances on the driver's own thread, so the tests either sleep past a known length or poll with
 * WaitReal.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/app/app.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/backend/audio/sdl_audio_system.hpp"
#include "engine/backend/audio/sdl_audio_voice.hpp"
#include "engine/backend/audio/sdl_mixer_device.hpp"
#include "engine/testing/test_app.hpp"
#include "tests/backend/media/wave_file.hpp"

namespace {

// A 16-bit mono sine tone.
void WriteTone(const std::filesystem::path& file, double seconds) {
  // The count is for WriteWave's default rate of 22050 Hz: 0.3 s gives 6615 samples.
  std::vector<int16_t> samples(static_cast<size_t>(seconds * 22050));
  // A step of 0.06 radians a sample is about 210 Hz at 22050 Hz, and the peak of 8000 stays well
  // inside 16 bits.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.06));
  WriteWave(file, samples);
}

// The dummy driver plays on a real thread in real time: wait for it, bounded.
template <class P>
bool WaitReal(P done, double seconds) {
  // The steady clock keeps the deadline in place when the wall clock is set.
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the deadline, so one that already holds succeeds whatever the
  // limit.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The members are built in the order they are declared: the app comes first because the others
// take its log and its data folder. The tests expect what `audio` plays to show up in `device`, so
// both must stand for one device.
struct Fixture {
  engine::TestApp t;
  std::shared_ptr<engine::SdlAudioSystem> audio = std::make_shared<engine::SdlAudioSystem>(t.app().log());
  std::shared_ptr<engine::SdlMixerDevice> device = engine::SdlMixerDevice::Open(t.app().log());
  std::filesystem::path tone = t.dataDir() / "tone.wav";
  Fixture() {
    WriteTone(tone, 0.3);
    t.app().SetAudio(audio);
  }
  engine::AudioSource& Source(const std::filesystem::path& clip) {
    auto& s = t.world().CreateObject("Speaker").AddComponent<engine::AudioSource>();
    // No length is given here, so the clip is not marked as long; LongSource below does that.
    s.SetClip({clip, clip.stem().string()});
    return s;
  }
};

TEST(SdlAudio, OpensTheDummyDriverWithoutASoundCard) {
  Fixture f;
  ASSERT_TRUE(f.audio->ok());
  EXPECT_EQ(f.audio->driver(), "dummy");
}

TEST(SdlAudio, SoundPlaysPausesStopsAndEndsOnItsOwn) {
  Fixture f;
  auto& s = f.Source(f.tone);
  // The clip carried no length, so this one has to come from the file.
  EXPECT_NEAR(s.length(), 0.3, 0.01);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FALSE(s.isPaused());

  auto started = std::chrono::steady_clock::now();
  s.Play();
  ASSERT_TRUE(WaitReal([&] { return !s.isPlaying(); }, 5.0));
  // The bound of 0.2 s leaves slack under the tone's 0.3 s, yet fails if the sound is dropped as
  // soon as it starts.
  EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 0.2);
  EXPECT_EQ(s.time(), 0);
}

TEST(SdlAudio, LoopKeepsPlayingAndSceneWidePauseHoldsIt) {
  Fixture f;
  auto& s = f.Source(f.tone);
  s.SetLoop(true);
  s.Play();
  std::this_thread::sleep_for(std::chrono::milliseconds(450));  // past one length: still looping
  EXPECT_TRUE(s.isPlaying());
  engine::AudioSource::PauseAllPlaying(f.t.world());
  EXPECT_TRUE(s.isPaused());
  f.audio->SetPaused(true);
  f.audio->SetPaused(false);
  EXPECT_FALSE(s.isPlaying());  // its own pause outlasts the listener's
  engine::AudioSource::UnPauseAll(f.t.world());
  EXPECT_TRUE(s.isPlaying());
}

// Uses a voice without a source, because the count is kept by mixer channel and only the voice
// tells its channel.
TEST(SdlAudio, FinishedCallbackCountsTheEnd) {
  Fixture f;
  auto voice = f.audio->CreateVoice();
  auto& sdl = dynamic_cast<engine::SdlAudioVoice&>(*voice);
  ASSERT_TRUE(voice->Load({f.tone, "tone"}));
  // Compared as a difference, so ends counted earlier on this channel do not matter.
  unsigned before = f.device->mixer()->finishedCount(sdl.channel());
  voice->Play(false);
  ASSERT_TRUE(WaitReal([&] { return !voice->playing(); }, 5.0));
  EXPECT_EQ(f.device->mixer()->finishedCount(sdl.channel()), before + 1);
}

// A voice's volume and the whole number its mixer channel must then hold, for example 0.25 and 32.
struct VolumeCase {
  float volume;
  int mixer;
};
class SdlVoiceVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(SdlVoiceVolume, ChannelVolumeAndGroup) {
  Fixture f;
  auto voice = f.audio->CreateVoice();
  int channel = dynamic_cast<engine::SdlAudioVoice&>(*voice).channel();
  voice->SetVolume(GetParam().volume);
  EXPECT_EQ(f.device->mixer()->volume(channel), GetParam().mixer);
  voice->SetGroup(4242);
  EXPECT_EQ(f.device->mixer()->groupCount(4242), 1);
  voice.reset();
  EXPECT_EQ(f.device->mixer()->groupCount(4242), 0);  // a released channel leaves its group
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlVoiceVolume,
                         ::testing::Values(VolumeCase{1, engine::SoundMixer::kMaxVolume}, VolumeCase{0.25f, 32}, VolumeCase{0, 0}));

TEST(SdlAudio, UnreadableClipIsLoggedAndDoesNotPlay) {
  Fixture f;
  auto bad = f.t.dataDir() / "broken.wav";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // clip is loaded.
  std::ofstream(bad) << "not a sound at all";
  auto& s = f.Source(bad);
  s.Play();
  // The second try must fail quietly: the count below allows one line for both.
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(f.t.logs().Count("broken.wav", engine::LogLevel::Error), 1u);
  auto& missing = f.Source(f.t.dataDir() / "nowhere.ogg");
  missing.Play();
  EXPECT_FALSE(missing.isPlaying());
  EXPECT_EQ(f.t.logs().Count("nowhere.ogg", engine::LogLevel::Error), 1u);
}

// A clip the content says is long (the background music) plays on the mixer's stream; the
// tone lasts 0.3 s, so its end and its loops come quickly.
engine::AudioSource& LongSource(Fixture& f, const std::filesystem::path& clip) {
  auto& s = f.t.world().CreateObject("Music").AddComponent<engine::AudioSource>();
  // The choice to stream goes by this stated length, not by the file, so twice kStreamSeconds
  // sends even a 0.3 s tone to the stream.
  s.SetClip({clip, clip.stem().string(), 2 * engine::SdlAudioVoice::kStreamSeconds});
  return s;
}

TEST(SdlAudio, ALongClipIsStreamedAndPlaysLoopsPausesAndStopsAsAnyOther) {
  Fixture f;
  auto& music = LongSource(f, f.tone);
  // The stated length does not leak into length(), which still tells the file's 0.3 s.
  EXPECT_NEAR(music.length(), 0.3, 0.01);
  music.SetLoop(true);
  music.Play();
  EXPECT_TRUE(f.device->mixer()->streamSounding());
  std::this_thread::sleep_for(std::chrono::milliseconds(450));  // past one length: still looping
  EXPECT_TRUE(music.isPlaying());
  music.Pause();
  EXPECT_TRUE(music.isPaused());
  EXPECT_FALSE(music.isPlaying());
  f.audio->SetPaused(true);
  f.audio->SetPaused(false);
  EXPECT_TRUE(f.device->mixer()->streamPaused()) << "its own pause outlasts the listener's";
  music.UnPause();
  EXPECT_TRUE(music.isPlaying());
  // Now the source has no pause of its own, so the listener's pause alone holds the stream and
  // lifting it resumes the music.
  f.audio->SetPaused(true);
  EXPECT_TRUE(f.device->mixer()->streamPaused());
  f.audio->SetPaused(false);
  EXPECT_TRUE(music.isPlaying());
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  EXPECT_FALSE(f.device->mixer()->streamSounding());

  music.SetLoop(false);
  music.Play();
  ASSERT_TRUE(WaitReal([&] { return !music.isPlaying(); }, 5.0));
  EXPECT_EQ(music.time(), 0);
}

// The mixer has one stream, and a voice takes it in Load, before anything plays. A second long
// clip falls back to being decoded whole, so both can sound together.
TEST(SdlAudio, OneLongClipStreamsAtATimeTheNextIsDecodedWhole) {
  Fixture f;
  auto first = f.audio->CreateVoice(), second = f.audio->CreateVoice();
  const engine::AudioClipRef clip{f.tone, "tone", 2 * engine::SdlAudioVoice::kStreamSeconds};
  ASSERT_TRUE(first->Load(clip));
  ASSERT_TRUE(second->Load(clip));
  EXPECT_TRUE(dynamic_cast<engine::SdlAudioVoice&>(*first).streaming());
  EXPECT_FALSE(dynamic_cast<engine::SdlAudioVoice&>(*second).streaming());
  first->Play(true);
  second->Play(true);
  EXPECT_TRUE(first->playing());
  EXPECT_TRUE(second->playing());
  first.reset();  // gives the stream up
  EXPECT_FALSE(f.device->mixer()->streamSounding());
  EXPECT_TRUE(second->playing());
  // The freed stream is not handed over by itself: the voice gets it only by loading again.
  ASSERT_TRUE(second->Load(clip));
  EXPECT_TRUE(dynamic_cast<engine::SdlAudioVoice&>(*second).streaming());
}

TEST(SdlAudio, ABrokenLongClipIsLoggedOnceAndSilent) {
  Fixture f;
  auto bad = f.t.dataDir() / "broken music.ogg";
  std::ofstream(bad) << "OggS but not really a sound";
  auto& music = LongSource(f, bad);
  // With looping on, a failed start must not be taken for an end to begin again from.
  music.SetLoop(true);
  music.Play();
  music.Play();
  EXPECT_FALSE(music.isPlaying());
  EXPECT_FALSE(f.device->mixer()->streamSounding());
  EXPECT_EQ(f.t.logs().Count("broken music.ogg", engine::LogLevel::Error), 1u);
  // The stream is free again for the next long clip.
  auto& next = LongSource(f, f.tone);
  next.Play();
  EXPECT_TRUE(f.device->mixer()->streamSounding());
}

}  // namespace

