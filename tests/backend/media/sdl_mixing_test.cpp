/*
 * Pulls sound out of the mixer by hand and compares it sample by sample. Sources or voices play
 * constant-valued files written by the test, the game's own sounds, or spoilt copies of them. Each
 * call to Mix moves every playing sound on by the frames asked for and returns interleaved stereo,
 * which All and Left check by frame range. Positions move only in those calls, so the order of
 * Play, Mix and pause fixes every expected number.
 */
#include <SDL_hints.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/backend/audio/sdl_audio_system.hpp"
#include "engine/backend/audio/sdl_audio_voice.hpp"
#include "engine/backend/audio/sdl_mixer_device.hpp"
#include "engine/backend/audio/sound_clip.hpp"
#include "engine/store/audio_header.hpp"
#include "engine/testing/test_app.hpp"
#include "tests/backend/media/wave_file.hpp"

// What the mixer puts out, filled by the test itself: the audio thread is held, so every
// sample is accounted for and nothing depends on real time.
namespace {

namespace fs = std::filesystem;
// The build has to define KIBLO_CONTENT. The paths below are made from this one, so it must stay
// above them.
const fs::path kContent = KIBLO_CONTENT;
const fs::path kButton = kContent / "Sounds" / "Button.ogg";
const fs::path kHooray = kContent / "Sounds" / "Hooray.ogg";  // one page of sound after its headers
const fs::path kMusic = kContent / "Sounds" / "BGM.ogg";

// A 16-bit WAVE file holding one value in every sample of every channel.
void WriteConstant(const fs::path& file, int16_t value, int frames, int rate = 22050, int channels = 1) {
  // WriteWave takes single samples, not frames: 100 stereo frames are 200 values.
  WriteWave(file, std::vector<int16_t>(static_cast<size_t>(frames * channels), value), rate, channels);
}

std::vector<char> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::vector<char>& bytes) {
  // The temporary stream closes at the end of the statement, so a loader called next sees the
  // whole file.
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// `from`'s first `keep` bytes (all when 0), with `damage` bytes from its middle overwritten.
void WriteSpoilt(const fs::path& from, const fs::path& to, size_t keep, size_t damage) {
  auto bytes = ReadBytes(from);
  if (keep) bytes.resize(keep);
  // The fill starts at the middle of what was kept, so `damage` may be at most half of that size.
  // A damage of 0 writes nothing and leaves a file that is merely cut.
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2), damage, '\x55');
  WriteBytes(to, bytes);
}

// The order of the members matters: the driver hint has to be set before the audio system and the
// device open SDL's audio, and both of those need the app's log.
struct Mixing : ::testing::Test {
  // Whatever sound card the machine has: the counts below are at the dummy driver's 22.05 kHz.
  bool dummy = SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  engine::TestApp t;
  std::shared_ptr<engine::SdlAudioSystem> audio = std::make_shared<engine::SdlAudioSystem>(t.app().log());
  std::shared_ptr<engine::SdlMixerDevice> device = engine::SdlMixerDevice::Open(t.app().log());
  Mixing() {
    t.app().SetAudio(audio);
    device->SetOutputHeld(true);
  }
  // A source of `file`; `streamed` marks it as long as the background music.
  engine::AudioSource& Source(const fs::path& file, bool streamed = false) {
    auto& s = t.world().CreateObject(file.stem().string()).AddComponent<engine::AudioSource>();
    // A stated length of 0 has the clip decoded whole; one above kStreamSeconds sends it to the
    // mixer's stream.
    s.SetClip({file, file.stem().string(), streamed ? 2 * engine::SdlAudioVoice::kStreamSeconds : 0});
    return s;
  }
  fs::path Constant(const std::string& name, int16_t value, int frames, int rate = 22050, int channels = 1) {
    fs::path file = t.dataDir() / (name + ".wav");
    WriteConstant(file, value, frames, rate, channels);
    return file;
  }
  // Takes the next `frames` frames from the mixer, so two calls in a row return adjoining
  // stretches of sound. For 2000 stereo frames the result holds 4000 samples.
  std::vector<int16_t> Mix(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames * device->format().channels));
    device->mixer()->Mix(out.data(), frames);
    return out;
  }
  // Frames [from, to) of a mix, left channel only.
  static std::vector<int16_t> Left(const std::vector<int16_t>& mix, int from, int to) {
    std::vector<int16_t> left;
    for (int f = from; f < to; ++f) left.push_back(mix[static_cast<size_t>(2 * f)]);
    return left;
  }
  // Checks both channels of frames [from, to): All(mix, 300, 1000, 0) looks at samples 600 to
  // 1999. `to` may not pass the frames mixed.
  static bool All(const std::vector<int16_t>& mix, int from, int to, int16_t value) {
    return std::all_of(mix.begin() + 2 * from, mix.begin() + 2 * to, [&](int16_t s) { return s == value; });
  }
};

// The other tests count on this format: they take 22050 frames as a second and find frame f at
// sample 2 * f.
TEST_F(Mixing, TheDeviceIsOpenedAt22kHzStereoWith512FrameBuffers) {
  ASSERT_TRUE(device->ok());
  EXPECT_EQ(device->format(), (engine::SampleFormat{22050, 2}));
  EXPECT_EQ(device->bufferFrames(), 512);
}

// Voice i plays values[i] at volumes[i], so the two lists must be equally long; `expected` is
// every sample of the mix.
struct SumCase {
  const char* name;
  std::vector<int16_t> values;
  std::vector<float> volumes;
  int16_t expected;
};
class MixedVoices : public Mixing, public ::testing::WithParamInterface<SumCase> {};

TEST_P(MixedVoices, AreSummedAtTheirVolumesAndClamped) {
  const SumCase& c = GetParam();
  for (size_t i = 0; i < c.values.size(); ++i) {
    // The index gives each voice a file of its own even when values repeat. At 3000 frames none of
    // them ends within the 2000 mixed.
    auto& s = Source(Constant("v" + std::to_string(i), c.values[i], 3000));
    s.SetVolume(c.volumes[i]);
    s.Play();
  }
  auto mix = Mix(2000);
  EXPECT_TRUE(All(mix, 0, 2000, c.expected)) << "first sample " << mix[0];
}

// Two voices at 30000 add up to 60000, which must stop at 32767 rather than wrap round to -5536.
// In the last case the quiet voice adds a quarter of 8000, so 8000 + 8000 + 2000 = 18000. The
// lambda turns the name into part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MixedVoices,
    ::testing::Values(SumCase{"one", {10000}, {1}, 10000}, SumCase{"half_volume", {10000}, {0.5f}, 5000},
                      SumCase{"silent_at_volume_0", {10000}, {0}, 0},
                      SumCase{"two_summed", {10000, -4000}, {1, 1}, 6000},
                      SumCase{"clamped_high", {30000, 30000}, {1, 1}, 32767},
                      SumCase{"clamped_low", {-30000, -30000}, {1, 1}, -32768},
                      SumCase{"three_with_a_quiet_one", {8000, 8000, 8000}, {1, 1, 0.25f}, 18000}),
    [](const auto& p) { return std::string(p.param.name); });

// A clip that does not loop sounds for exactly its frames, then its channel is free and
// counted as finished; a looping one fills every frame; both as a clip and as a stream.
struct EndCase {
  bool streamed, loop;
};
class ClipEnd : public Mixing, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ClipEnd, SoundsForItsFramesOrWrapsWhenLooping) {
  // With 300 frames in a mix of 1000, the end falls inside a single Mix call, and a looping clip
  // has to wrap at 300, 600 and 900 without a gap.
  auto& s = Source(Constant("short", 7000, 300), GetParam().streamed);
  s.SetLoop(GetParam().loop);
  s.Play();
  auto mix = Mix(1000);
  if (GetParam().loop) {
    EXPECT_TRUE(All(mix, 0, 1000, 7000));
    EXPECT_TRUE(s.isPlaying());
  } else {
    EXPECT_TRUE(All(mix, 0, 300, 7000));
    EXPECT_TRUE(All(mix, 300, 1000, 0));
    EXPECT_FALSE(s.isPlaying());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipEnd,
                         ::testing::Values(EndCase{false, false}, EndCase{false, true}, EndCase{true, false},
                                           EndCase{true, true}));

TEST_F(Mixing, AClipThatEndsCountsOnceAsFinished) {
  auto voice = audio->CreateVoice();
  const int channel = dynamic_cast<engine::SdlAudioVoice&>(*voice).channel();
  ASSERT_TRUE(voice->Load({Constant("short", 7000, 300), "short"}));
  const unsigned before = device->mixer()->finishedCount(channel);
  voice->Play(false);
  // One call past the clip's 300 frames is enough to reach its end, with no waiting.
  Mix(1000);
  EXPECT_EQ(device->mixer()->finishedCount(channel), before + 1);
}

TEST_F(Mixing, TheMusicStreamedDecodesAsTheWholeClipAndALoopStartsOverExactly) {
  auto& whole = Source(kButton);
  whole.Play();
  // The cast cuts off the fraction, so adding 0.5 rounds to the nearest frame.
  const int frames = static_cast<int>(whole.length() * 22050 + 0.5);
  ASSERT_GT(frames, 1000);
  auto expected = Mix(frames + 500);
  // Nothing of the first sound may be left in the mix that the stream is compared with.
  whole.Stop();

  auto& music = Source(kButton, true);
  music.SetLoop(true);
  music.Play();
  // Two full rounds and 300 frames of a third. One frame lost or added at the loop would shift the
  // whole second round and break the comparison.
  auto streamed = Mix(2 * frames + 300);
  EXPECT_EQ(Left(streamed, 0, frames), Left(expected, 0, frames));
  EXPECT_EQ(Left(streamed, frames, 2 * frames), Left(expected, 0, frames)) << "the second time round";
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(Mixing, TheListenersPauseHoldsEverySoundWhereItIs) {
  auto& s = Source(Constant("short", 5000, 300));
  s.Play();
  // Of the clip's 300 frames 200 are used up here and none during the pause, so exactly 100 must
  // be left afterwards.
  auto before = Mix(200);
  audio->SetPaused(true);
  auto held = Mix(500);
  audio->SetPaused(false);
  auto after = Mix(200);
  EXPECT_TRUE(All(before, 0, 200, 5000));
  EXPECT_TRUE(All(held, 0, 500, 0));
  EXPECT_TRUE(All(after, 0, 100, 5000));
  EXPECT_TRUE(All(after, 100, 200, 0));
}

// A clip in another rate or channel count is converted to the device's once, as decoded.
struct FormatCase {
  int rate, channels;
};
class OtherFormat : public Mixing, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(OtherFormat, IsConvertedToTheDevicesRate) {
  const FormatCase& c = GetParam();
  // A fifth of the rate is 0.2 s in any format: 9600 frames at 48000 Hz, which become about 4410
  // at the device's 22050.
  auto& s = Source(Constant("other", 6000, c.rate / 5, c.rate, c.channels));  // 0.2 s
  EXPECT_NEAR(s.length(), 0.2, 0.005);
  s.Play();
  auto mix = Mix(5000);
  // Samples are taken away from both ends, where a rate converter may ring, and may be off by 120,
  // which is 2% of 6000. Both channels are checked because a mono file has to reach each of them.
  for (int f = 500; f < 4000; f += 250) {
    EXPECT_NEAR(mix[static_cast<size_t>(2 * f)], 6000, 120) << "frame " << f;
    EXPECT_NEAR(mix[static_cast<size_t>(2 * f + 1)], 6000, 120) << "frame " << f;
  }
  // The sound ends near frame 4410, so silence is asked for ten frames later.
  EXPECT_TRUE(All(mix, 4420, 5000, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherFormat,
                         ::testing::Values(FormatCase{44100, 2}, FormatCase{11025, 1}, FormatCase{22050, 2},
                                           FormatCase{48000, 1}));

TEST_F(Mixing, AClipIsDecodedOnceWhileAnyoneHoldsIt) {
  // Both handles are held at once, so the second Load must return the very clip the first keeps
  // alive.
  auto first = device->Load(kButton), second = device->Load(kButton);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->format().channels, 1) << "a mono file stays mono";
}

TEST_F(Mixing, EveryOneOfTheGamesSoundsDecodesToTheLengthItsHeaderTells) {
  int sounds = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kContent)) {
    if (entry.path().extension() != ".ogg") continue;
    ++sounds;
    auto clip = device->Load(entry.path());
    // The header is read apart from the decoder, so the two lengths check each other.
    auto header = engine::AudioHeader::Read(entry.path());
    ASSERT_TRUE(clip) << entry.path();
    ASSERT_TRUE(header) << entry.path();
    EXPECT_NEAR(clip->seconds(), header->length, 0.001) << entry.path();
  }
  // Without this an empty content folder would pass, as the loop would check nothing.
  EXPECT_GT(sounds, 100);
  EXPECT_EQ(t.logs().Count("Audio:", engine::LogLevel::Error), 0u);
}

// Bad files, as a clip decoded whole and as the streamed music: an error line naming the
// file, no sound, and the next sound plays as ever.
struct BadCase {
  // The name goes into the file's name as well as the test's, so the error line can be found by
  // it. `write` gets the path to fill and may leave it without a file.
  const char* name;
  std::function<void(const fs::path&)> write;
};
class BadFile : public Mixing, public ::testing::WithParamInterface<std::tuple<BadCase, bool>> {};

TEST_P(BadFile, IsLoggedOnceAndSilent) {
  const auto& [bad, streamed] = GetParam();
  const fs::path file = t.dataDir() / (std::string(bad.name) + ".ogg");
  bad.write(file);
  auto& s = Source(file, streamed);
  s.Play();
  s.Play();
  // More than a second of sound. A cut or damaged file has to be silent from the first frame, even
  // when part of it could be decoded.
  auto mix = Mix(30000);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(All(mix, 0, 30000, 0));
  EXPECT_EQ(t.logs().Count(bad.name, engine::LogLevel::Error), 1u);
  // Played the same way as the bad file, so in the streamed cases this shows that the failure gave
  // the stream back.
  auto& next = Source(Constant("next", 3000, 1000), streamed);
  next.Play();
  EXPECT_TRUE(All(Mix(500), 0, 500, 3000));
}

// Combine runs each bad file twice, whole and streamed, giving names such as missing_whole and
// missing_streamed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFile,
    ::testing::Combine(
        ::testing::Values(BadCase{"missing", [](const fs::path&) {}},
                          BadCase{"text", [](const fs::path& f) { std::ofstream(f) << "OggS but not really a sound"; }},
                          BadCase{"headers_only", [](const fs::path& f) { WriteSpoilt(kButton, f, 200, 0); }},
                          BadCase{"cut_short", [](const fs::path& f) { WriteSpoilt(kMusic, f, 50000, 0); }},
                          BadCase{"damaged_at_its_end", [](const fs::path& f) { WriteSpoilt(kHooray, f, 0, 300); }},
                          BadCase{"bad_wave", [](const fs::path& f) { std::ofstream(f) << "RIFF and no WAVE header"; }}),
        ::testing::Bool()),
    [](const auto& p) {
      return std::string(std::get<0>(p.param).name) + (std::get<1>(p.param) ? "_streamed" : "_whole");
    });

// The music damaged half-way: decoded whole it is refused; streamed, it plays up to the
// damage and stops there, with one line.
TEST_F(Mixing, AStreamThatBreaksOffPlaysUpToTheBreakThenStopsWithOneLine) {
  const fs::path file = t.dataDir() / "damaged music.ogg";
  WriteSpoilt(kMusic, file, 0, 2000);
  // This refusal logs the first of the two lines counted at the end.
  EXPECT_FALSE(device->Load(file));
  EXPECT_EQ(t.logs().Count("damaged music.ogg", engine::LogLevel::Error), 1u);

  auto& music = Source(file, true);
  // With looping on, the break must stop the music rather than count as an end to start over from.
  music.SetLoop(true);
  music.Play();
  ASSERT_TRUE(music.isPlaying());
  const int seconds = static_cast<int>(music.length());
  std::vector<int16_t> mix;
  // Mixes a second at a time and leaves the loop once the music has stopped, so `mix` keeps the
  // second in which it broke off.
  for (int s = 0; s < seconds && music.isPlaying(); ++s) mix = Mix(22050);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(t.logs().Count("damaged music.ogg", engine::LogLevel::Error), 2u);
  // Only the stream's line says "broke off"; the refusal by Load is worded otherwise.
  EXPECT_EQ(t.logs().Count("broke off", engine::LogLevel::Error), 1u);
  EXPECT_FALSE(All(mix, 0, 100, 0)) << "the music played until the break";
  EXPECT_TRUE(All(Mix(1000), 0, 1000, 0));
}

}  // namespace
