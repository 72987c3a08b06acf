#include "app/lazy_video_backend.hpp"

#include <gtest/gtest.h>

#include "app/plugin_loader.hpp"
#include "engine/log/log.hpp"
#include "engine/video/video_stream.hpp"

namespace {

TEST(LazyVideoBackend, TheModuleIsLoadedWhileAStreamIsOpenAndLetGoAfterTheLast) {
  kiblo::PluginLoader::SetExecutable(KIBLO_EXE);  // the module sits beside the executable
  engine::Log log;
  kiblo::LazyVideoBackend video(log);
  EXPECT_FALSE(video.loaded()) << "nothing loaded before a video opens";
  const std::string clip = std::string(KIBLO_CONTENT) + "/Intro/Intro.mp4";
  for (int round = 0; round < 2; ++round) {
    auto first = video.Open(clip);
    auto second = video.Open(clip);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(video.loaded());
    first.reset();
    EXPECT_TRUE(video.loaded()) << "one stream is still open";
    second.reset();
    EXPECT_FALSE(video.loaded()) << "round " << round;
  }
}

// The intro is Constrained Baseline H.264: it plays without FFmpeg's libraries, which load
// only for a video the small decoder does not play (an ad's, in the High profile).
TEST(LazyVideoBackend, TheIntroPlaysWithoutFfmpegWhichLoadsOnlyForOtherVideos) {
  kiblo::PluginLoader::SetExecutable(KIBLO_EXE);
  engine::Log log;
  kiblo::LazyVideoBackend video(log);
  auto intro = video.Open(std::string(KIBLO_CONTENT) + "/Intro/Intro.mp4");
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->state(), engine::VideoStreamState::Prepared);
  EXPECT_EQ(intro->width(), 1280);
  EXPECT_TRUE(video.loaded());
  EXPECT_FALSE(video.ffmpegLoaded());
  auto ad = video.Open(std::string(KIBLO_ZUBO_CREATIVES) + "/bubble_pop_video.mp4");
  ASSERT_TRUE(ad);
  EXPECT_TRUE(video.ffmpegLoaded());
  ad.reset();
  EXPECT_FALSE(video.ffmpegLoaded()) << "let go with its last stream";
  EXPECT_TRUE(video.loaded()) << "the intro's module stays while the intro is open";
  intro.reset();
  EXPECT_FALSE(video.loaded());
}

TEST(LazyVideoBackend, AStreamMayOutliveTheBackend) {
  kiblo::PluginLoader::SetExecutable(KIBLO_EXE);
  engine::Log log;
  std::unique_ptr<engine::VideoStream> stream;
  {
    kiblo::LazyVideoBackend video(log);
    stream = video.Open(std::string(KIBLO_CONTENT) + "/Intro/Intro.mp4");
    ASSERT_TRUE(stream);
  }
  EXPECT_NE(stream->state(), engine::VideoStreamState::Failed);
  stream.reset();  // closes it and lets the module go: nothing left to touch
}

}  // namespace
