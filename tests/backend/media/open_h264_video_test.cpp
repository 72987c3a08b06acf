#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "engine/backend/video/ffmpeg_video_stream.hpp"
#include "engine/backend/video/mp4_track.hpp"
#include "engine/backend/video/open_h264_video_backend.hpp"
#include "engine/backend/video/open_h264_video_stream.hpp"
#include "engine/image/texture.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/video/video_player.hpp"

namespace {

namespace fs = std::filesystem;

class OpenH264Video : public ::testing::Test {
 protected:
  // Two seconds of FFmpeg's test picture at 25 a second, 320 x 240: as the intro is made
  // (Constrained Baseline, one reference picture) and in the High profile.
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("kiblo-h264-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    baseline_ = dir_ / "baseline.mp4";
    high_ = dir_ / "high.mp4";
    const std::string source = "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x240:rate=25 -t 2 -c:v libx264 ";
    made_ = std::system((source + "-profile:v baseline -refs 1 -pix_fmt yuv420p -movflags +faststart '" +
                         baseline_.string() + "'").c_str()) == 0 &&
            std::system((source + "-profile:v high -pix_fmt yuv420p '" + high_.string() + "'").c_str()) == 0;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void SetUp() override { ASSERT_TRUE(made_) << "ffmpeg could not make the test clips"; }

  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path file = dir_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  static inline fs::path dir_, baseline_, high_;
  static inline bool made_ = false;
};

TEST_F(OpenH264Video, ReadsTheTrackOfABaselineFileAndPlaysIt) {
  std::string why;
  auto track = engine::Mp4Track::Read(baseline_, &why);
  ASSERT_TRUE(track) << why;
  EXPECT_EQ(track->width, 320);
  EXPECT_EQ(track->height, 240);
  EXPECT_EQ(track->samples.size(), 50u);
  EXPECT_NEAR(track->frameRate, 25, 0.01);
  EXPECT_NEAR(track->duration, 2.0, 0.05);
  EXPECT_NEAR(track->samples[1].time, 0.04, 1e-9);

  engine::TestApp t;
  t.app().SetVideo(std::make_shared<engine::OpenH264VideoBackend>());
  auto& p = t.world().CreateObject("Video").AddComponent<engine::VideoPlayer>();
  int ended = 0;
  p.loopPointReached.Add([&](engine::VideoPlayer&) { ++ended; });
  p.SetPlayOnAwake(false);
  p.SetUrl(baseline_.string());
  p.Play();
  t.Step(1.0 / 30);
  ASSERT_TRUE(p.isPrepared()) << "prepared at once: the first picture is decoded when it opens";
  EXPECT_EQ(p.width(), 320);
  EXPECT_NEAR(p.frameRate(), 25, 0.01);
  t.RunFor(2.5, 30);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(p.isPlaying());
  ASSERT_TRUE(p.hasFrame());
  EXPECT_EQ(p.texture()->pixels()[3], 255);
}

// The same pictures as FFmpeg's decoder and scaler give, within its rounding, at the
// clip's size and scaled to another texture's, through the clip's end and again after a
// rewind.
TEST_F(OpenH264Video, PicturesMatchFfmpegsAndComeAgainAfterARewind) {
  std::string why;
  auto ours = engine::OpenH264VideoStream::Open(baseline_.string(), &why);
  ASSERT_TRUE(ours) << why;
  EXPECT_EQ(ours->state(), engine::VideoStreamState::Prepared);
  engine::FfmpegVideoStream theirs(baseline_.string());
  theirs.SetWaitForPictures(true);
  ASSERT_EQ(theirs.state(), engine::VideoStreamState::Prepared);
  for (int round = 0; round < 2; ++round) {
    for (auto [w, h] : {std::pair{320, 240}, std::pair{160, 100}}) {
      if (w != 320) {  // the second size: from the start again
        ours->Rewind();
        theirs.Rewind();
      }
      engine::Texture a(w, h), b(w, h);
      for (int frame = 0; frame < 50; frame += 7) {
        const double at = (frame + 0.5) / 25;
        ASSERT_TRUE(ours->Present(at, a)) << frame;
        ASSERT_TRUE(theirs.Present(at, b)) << frame;
        int worst = 0;
        long total = 0;
        for (size_t i = 0; i < a.pixels().size(); ++i) {
          const int d = std::abs(a.pixels()[i] - b.pixels()[i]);
          worst = std::max(worst, d);
          total += d;
        }
        EXPECT_LE(worst, 3) << "picture " << frame << " at " << w << " x " << h << ", round " << round;
        EXPECT_LT(double(total) / double(a.pixels().size()), 0.5) << "picture " << frame;
      }
      EXPECT_FALSE(ours->Present(1.995, a)) << "the last picture is shown already";
      EXPECT_FALSE(ours->Finished(1.99)) << "the last picture's time is not over";
      EXPECT_TRUE(ours->Finished(2.0));
    }
    ours->Rewind();
    theirs.Rewind();
    EXPECT_FALSE(ours->Finished(2.0));
  }
}

// Anything else is left to FFmpeg: other profiles, damaged or cut files, no file at all.
// Nothing here is logged (FFmpeg's stream reports what it cannot play).
TEST_F(OpenH264Video, OtherOrDamagedFilesAreLeftToFfmpeg) {
  const std::string good = Bytes(baseline_);
  std::mt19937 random(11);
  std::string noise(64 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::pair<fs::path, const char*> cases[] = {
      {high_, "out of decoding order"},  // its B-pictures; the profile is not even asked
      {Write("cut.mp4", good.substr(0, good.size() / 2)), "past the end of the file"},
      {Write("head.mp4", good.substr(0, 40)), ""},
      {Write("noise.mp4", noise), "MP4"},
      {Write("empty.mp4", ""), "no 'moov' box"},
      {dir_ / "nowhere.mp4", "cannot open"},
  };
  engine::OpenH264VideoBackend backend;
  for (auto& [file, says] : cases) {
    std::string why;
    EXPECT_EQ(engine::OpenH264VideoStream::Open(file.string(), &why), nullptr) << file;
    EXPECT_NE(why.find(says), std::string::npos) << file << ": " << why;
    EXPECT_EQ(backend.Open(file.string()), nullptr) << file;
  }
}

// Garbled bytes in a good file's tables or pictures are outside input too: refused, or
// played as well as they decode, never read out of bounds.
TEST_F(OpenH264Video, GarbledFilesNeverReadOutOfBounds) {
  const std::string good = Bytes(baseline_);
  for (unsigned seed = 1; seed <= 24; ++seed) {
    std::mt19937 random(seed);
    std::string bad = good;
    const size_t from = seed % 2 ? 8 : bad.size() / 2, span = seed % 2 ? 2000 : bad.size() / 2 - 8;
    for (int k = 0; k < 40; ++k) bad[from + random() % span] = static_cast<char>(random());
    const fs::path file = Write("garbled.mp4", bad);
    std::string why;
    auto stream = engine::OpenH264VideoStream::Open(file.string(), &why);
    if (!stream) continue;
    engine::Texture target(64, 48);
    for (double at = 0; at < 2.2; at += 0.1) stream->Present(at, target);
    EXPECT_EQ(target.pixels().size(), 64u * 48 * 4) << seed;
  }
}

}  // namespace
