#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/app.hpp"
#include "engine/image/texture.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/video/null_video_backend.hpp"
#include "engine/video/video_player.hpp"

namespace {

using engine::VideoPlayer;

struct Fixture {
  engine::TestApp t;
  std::shared_ptr<engine::NullVideoBackend> video = std::make_shared<engine::NullVideoBackend>();
  int prepared = 0, ended = 0, errors = 0;
  std::string error;
  Fixture() {
    engine::NullVideoBackend::Clip clip;
    clip.width = 64;
    clip.height = 36;
    clip.length = 1.0;
    clip.color = {1, 0, 0, 1};
    video->AddClip("intro.mp4", clip);
    t.app().SetVideo(video);
  }
  VideoPlayer& Player(const std::string& url, bool playOnAwake = false) {
    auto& o = t.world().CreateObject("Video");
    // The object stays inactive until the URL, the play-on-awake flag and the handlers are set,
    // because activation is what starts a play-on-awake player.
    o.SetActive(false);
    auto& p = o.AddComponent<VideoPlayer>();
    p.SetPlayOnAwake(playOnAwake);
    p.SetUrl(url);
    p.prepareCompleted.Add([this](VideoPlayer&) { ++prepared; });
    p.loopPointReached.Add([this](VideoPlayer&) { ++ended; });
    p.errorReceived.Add([this](VideoPlayer&, const std::string& e) {
      ++errors;
      error = e;
    });
    o.SetActive(true);
    return p;
  }
};

// Intro video: starts on activation, plays in real time even with the time scale at 0,
// ends once and stays on its last picture.
TEST(VideoPlayer, PreparesPlaysAndEndsOnce) {
  Fixture f;
  f.t.app().time().SetTimeScale(0);
  auto& p = f.Player("intro.mp4", true);
  EXPECT_FALSE(p.isPrepared());
  f.t.Step();
  f.t.Step();
  // Two frames are enough to prepare and start; right after activation the player was not ready
  // yet.
  ASSERT_TRUE(p.isPrepared());
  EXPECT_TRUE(p.isPlaying());
  EXPECT_EQ(f.prepared, 1);
  EXPECT_EQ(p.width(), 64);
  EXPECT_EQ(p.height(), 36);
  ASSERT_TRUE(p.texture());
  EXPECT_TRUE(p.hasFrame());
  EXPECT_EQ(p.texture()->pixels()[0], 255);
  EXPECT_EQ(p.texture()->pixels()[1], 0);
  // Stops short of the clip's 1 s even with the two frames above; the next 0.2 s crosses the end.
  f.t.RunFor(0.9);
  EXPECT_EQ(f.ended, 0);
  f.t.RunFor(0.2);
  EXPECT_EQ(f.ended, 1);
  EXPECT_FALSE(p.isPlaying());
  f.t.RunFor(2);
  EXPECT_EQ(f.ended, 1);
  EXPECT_TRUE(p.isPrepared());
  p.Play();  // again from the start
  f.t.RunFor(1.1);
  EXPECT_EQ(f.ended, 2);
  // Replaying after the end uses the source that is already prepared, so no second prepare event
  // is raised.
  EXPECT_EQ(f.prepared, 1);
}

TEST(VideoPlayer, LoopingRaisesTheEndAtEveryLoopPoint) {
  Fixture f;
  auto& p = f.Player("intro.mp4");
  p.SetLooping(true);
  p.Play();
  // Loop points fall about 1, 2 and 3 s in; the spare half second absorbs the time taken to
  // prepare.
  f.t.RunFor(3.5);
  EXPECT_EQ(f.ended, 3);
  EXPECT_TRUE(p.isPlaying());
}

TEST(VideoPlayer, PauseHoldsTimeAndStopReleases) {
  Fixture f;
  auto& p = f.Player("intro.mp4");
  p.Prepare();
  f.t.RunFor(0.1);
  ASSERT_TRUE(p.isPrepared());
  EXPECT_FALSE(p.isPlaying());
  p.Play();
  f.t.RunFor(0.5);
  p.Pause();
  double held = p.time();
  // Longer than the half second left in the clip, so a pause that let time run would raise the end
  // here.
  f.t.RunFor(1);
  EXPECT_EQ(p.time(), held);
  EXPECT_TRUE(p.isPaused());
  EXPECT_EQ(f.ended, 0);
  p.Play();
  // About 0.5 + 0.6 = 1.1 s played in all, just past the end.
  f.t.RunFor(0.6);
  EXPECT_EQ(f.ended, 1);
  p.Stop();
  EXPECT_FALSE(p.isPrepared());
  EXPECT_EQ(p.time(), 0);
  EXPECT_EQ(p.width(), 0);
}

// Into a raw image's texture: pictures are scaled to the texture that was given.
TEST(VideoPlayer, RenderTextureModeWritesTheTargetTexture) {
  Fixture f;
  auto target = std::make_shared<engine::Texture>(8, 8);
  auto& p = f.Player("intro.mp4");
  p.SetRenderMode(engine::VideoRenderMode::RenderTexture);
  p.SetTargetTexture(target);
  p.Play();
  f.t.RunFor(0.1);
  // The player exposes the very texture it was given, still 8 x 8, rather than one sized to the 64
  // x 36 clip.
  EXPECT_EQ(p.texture(), target);
  EXPECT_EQ(target->pixels()[0], 255);
}

TEST(VideoPlayer, UnopenableSourceNeverPreparesAndIsLogged) {
  Fixture f;
  auto& p = f.Player("missing.mp4");
  p.Play();
  f.t.RunFor(1);
  EXPECT_FALSE(p.isPrepared());
  EXPECT_FALSE(p.isPlaying());
  // A second of frames yields one error event and one log line, so the failed open is not reported
  // again every frame.
  EXPECT_EQ(f.errors, 1);
  EXPECT_NE(f.error.find("missing.mp4"), std::string::npos);
  EXPECT_EQ(f.t.logs().Count("missing.mp4", engine::LogLevel::Error), 1u);
  EXPECT_EQ(f.prepared, 0);
}

// Handlers may stop or destroy the player from inside its events.
TEST(VideoPlayer, HandlersMayStopOrDestroyThePlayer) {
  Fixture f;
  auto& p = f.Player("intro.mp4");
  // Play is still pending when this runs, and Stop has to win over it.
  p.prepareCompleted.Add([](VideoPlayer& v) { v.Stop(); });
  p.Play();
  f.t.RunFor(0.2);
  EXPECT_FALSE(p.isPrepared());
  auto& q = f.Player("intro.mp4");
  q.loopPointReached.Add([&f](VideoPlayer& v) { f.t.world().DestroyImmediate(&v.object()); });
  q.Play();
  f.t.RunFor(1.5);
  // Both players share this counter, but p was stopped before its end, so the one count is from q.
  // After the handler q no longer exists, which is why only the fixture is read.
  EXPECT_EQ(f.ended, 1);
}

}  // namespace
