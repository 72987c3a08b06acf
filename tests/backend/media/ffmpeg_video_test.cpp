/*
 * Plays a real H.264 clip, made by the ffmpeg program, through a VideoPlayer with the FFmpeg
 * backend, and in the last test through FfmpegVideoStream directly. The decoder works on a thread
 * of its own while the app runs on a manual clock, so the player tests step until a condition
 * holds instead of counting frames. The player's events raise counters in the fixture, which show
 * whether an event came once or again.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/app/app.hpp"
#include "engine/backend/video/ffmpeg_video_backend.hpp"
#include "engine/backend/video/ffmpeg_video_stream.hpp"
#include "engine/image/texture.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/video/video_player.hpp"

namespace {

namespace fs = std::filesystem;

class FfmpegVideo : public ::testing::Test {
 protected:
  // A one-second 320 × 240 H.264 clip of FFmpeg's test picture, made once for the suite.
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("kiblo-video-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    clip_ = dir_ / "clip.mp4";
    std::string command = "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=30 -t 1 "
                          "-c:v libx264 -pix_fmt yuv420p '" + clip_.string() + "'";
    // Only remembered here; SetUp turns a failure into a clear message for each test.
    made_ = std::system(command.c_str()) == 0 && fs::exists(clip_);
  }
  static void TearDownTestSuite() {
    // With an error code, a failed clean-up does not throw.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void SetUp() override {
    ASSERT_TRUE(made_) << "ffmpeg could not make the test clip";
    t.app().SetVideo(std::make_shared<engine::FfmpegVideoBackend>());
  }

  // Play on awake is off, so nothing starts before the test calls Prepare or Play. Players made in
  // one test all add to the same counters.
  engine::VideoPlayer& Player(const fs::path& file) {
    auto& p = t.world().CreateObject("Video").AddComponent<engine::VideoPlayer>();
    p.SetPlayOnAwake(false);
    p.SetUrl(file.string());
    p.prepareCompleted.Add([this](engine::VideoPlayer&) { ++prepared; });
    p.loopPointReached.Add([this](engine::VideoPlayer&) { ++ended; });
    p.errorReceived.Add([this](engine::VideoPlayer&, const std::string&) { ++errors; });
    return p;
  }
  // Frames of the manual clock until `done`; the decoder is a real thread, so each frame
  // also gives it a moment. Bounded.
  template <class P>
  bool StepUntil(P done, double fps = 30) {
    // The limit is in real time because the manual clock says nothing about how long the decoder
    // takes; a decoder that hangs fails the test after 20 seconds.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      t.Step(1.0 / fps);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Static because the suite's set-up runs before any fixture object exists.
  static inline fs::path dir_, clip_;
  static inline bool made_ = false;
  engine::TestApp t;
  int prepared = 0, ended = 0, errors = 0;
};

TEST_F(FfmpegVideo, PreparesPlaysReportsItsSizeAndEndsOnce) {
  auto& p = Player(clip_);
  p.Prepare();
  ASSERT_TRUE(StepUntil([&] { return p.isPrepared(); }));
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(p.width(), 320);
  EXPECT_EQ(p.height(), 240);
  EXPECT_NEAR(p.length(), 1.0, 0.1);
  EXPECT_NEAR(p.frameRate(), 30, 0.5);
  EXPECT_FALSE(p.isPlaying());

  t.app().time().SetTimeScale(0);  // plays on real time
  p.Play();
  ASSERT_TRUE(StepUntil([&] { return ended > 0; }));
  EXPECT_FALSE(p.isPlaying());
  EXPECT_GE(p.time(), 0.9);
  ASSERT_TRUE(p.hasFrame());
  const auto& tex = *p.texture();
  ASSERT_EQ(tex.width(), 320);
  // Four bytes a pixel: for 320 x 240 this is row 120, column 160, so pixel 38,560 and byte
  // 154,240, with alpha three bytes on.
  size_t centre = (static_cast<size_t>(tex.height() / 2) * tex.width() + tex.width() / 2) * 4;
  const auto& px = tex.pixels();
  EXPECT_GT(std::max({px[centre], px[centre + 1], px[centre + 2]}), 32) << "the centre pixel is black";
  EXPECT_EQ(px[centre + 3], 255);
  // Another second of frames gives a second end event the chance to show itself.
  t.RunFor(1, 30);
  EXPECT_EQ(ended, 1);
}

TEST_F(FfmpegVideo, LoopingStartsAgainAndEndsEachTime) {
  auto& p = Player(clip_);
  p.SetLooping(true);
  p.SetRenderMode(engine::VideoRenderMode::RenderTexture);
  // A quarter of the clip's width and height; the player must draw into this very texture and
  // return it.
  auto target = std::make_shared<engine::Texture>(80, 60);
  p.SetTargetTexture(target);
  p.Play();
  ASSERT_TRUE(StepUntil([&] { return ended >= 2; })) << "ended " << ended << " at " << p.time() << " prepared " << p.isPrepared();
  EXPECT_EQ(ended, 2);
  EXPECT_TRUE(p.isPlaying());
  EXPECT_EQ(p.texture(), target);
  uint64_t version = target->version();
  ASSERT_TRUE(StepUntil([&] { return target->version() != version; }));  // pictures keep coming
}

TEST_F(FfmpegVideo, UnreadableFileNeverPreparesAndIsLogged) {
  fs::path garbage = dir_ / "garbage.mp4";
  {
    // The inner block closes the file, so all its bytes are written before a player opens it.
    std::ofstream out(garbage, std::ios::binary);
    // The fixed seed gives the same noise at every run.
    std::mt19937 random(7);
    for (int i = 0; i < 64 * 1024; ++i) out.put(static_cast<char>(random()));
  }
  for (const fs::path& file : {garbage, dir_ / "nowhere.mp4"}) {
    SCOPED_TRACE(file.string());
    // The second file has a new player but the same counter.
    errors = 0;
    auto& p = Player(file);
    p.Play();
    ASSERT_TRUE(StepUntil([&] { return errors > 0; }));
    // Time in which an error reported twice would push the count past 1.
    t.RunFor(0.5, 30);
    EXPECT_FALSE(p.isPrepared());
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(t.logs().Count(file.filename().string(), engine::LogLevel::Error), 1u);
  }
  EXPECT_EQ(prepared, 0);
}

TEST_F(FfmpegVideo, WaitingForPicturesShowsEachOneDueHoweverFastTheClockRuns) {
  engine::FfmpegVideoStream stream(clip_.string());
  // Has to come before the state is asked for, as there is no stepping loop here to wait for the
  // decoder.
  stream.SetWaitForPictures(true);
  ASSERT_EQ(stream.state(), engine::VideoStreamState::Prepared) << "waits for the first picture";
  engine::Texture target(320, 240);
  int shown = 0;
  for (int frame = 0; frame < 30; ++frame) {  // no pause between: far faster than the decoder's pace
    uint64_t version = target.version();
    // Asks in the middle of each picture's time, 1/60 s for the first and about 0.983 s for the
    // last, so that rounding cannot pick a neighbour.
    shown += stream.Present((frame + 0.5) / 30, target) ? 1 : 0;
    EXPECT_NE(target.version(), version) << "picture " << frame;
  }
  EXPECT_EQ(shown, 30);
  EXPECT_TRUE(stream.Finished(1.1));
  const auto& px = target.pixels();
  EXPECT_EQ(px[3], 255);
}

}  // namespace

