/*
 * Checks the synthetic camera through its feeds: Open returns a WebCam, Play starts it, and Poll,
 * called with the current time, hands it the next picture. The fixture joins a camera to a
 * capturing log sink, so a test can check both the pixels and the errors reported. Most tests
 * drive Poll by hand with chosen times, while one attaches the camera to a TestApp and lets its
 * steps do the polling. The last test draws pictures directly, without a camera.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/camera/synthetic_camera.hpp"
#include "engine/camera/synthetic_picture.hpp"
#include "engine/image/texture.hpp"
#include "engine/testing/test_app.hpp"

using engine::SyntheticCamera;
using engine::WebCam;

namespace {

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

// Pixels lie row by row, four bytes each, so in a 400-wide picture (0, 299) starts at byte 299 *
// 400 * 4 = 478400. The index is not checked: x and y must lie inside a picture that has already
// been delivered.
Rgba PixelAt(const WebCam& cam, int x, int y) {
  const auto& p = cam.GetPixels();
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(cam.width()) + static_cast<size_t>(x)) * 4;
  return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

struct CameraFixture : ::testing::Test {
  engine::Log log;
  std::shared_ptr<engine::CaptureLogSink> capture = std::make_shared<engine::CaptureLogSink>();
  // Built from log, so it has to stay declared after it: members are initialised in declaration
  // order.
  SyntheticCamera camera{log};
  void SetUp() override { log.AddSink(capture); }
};

}  // namespace

TEST_F(CameraFixture, ListsOneFrontFacingDevice) {
  auto devices = camera.devices();
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].name, SyntheticCamera::kDefaultName);
  EXPECT_TRUE(devices[0].isFrontFacing);
}

TEST_F(CameraFixture, DeliversPicturesOfTheRequestedSize) {
  struct Case {
    int requestedWidth, requestedHeight, width, height;
  };
  // The last case asks for no size and expects the 640 x 480 default.
  for (auto c : {Case{320, 240, 320, 240}, Case{1280, 720, 1280, 720}, Case{1920, 1080, 1920, 1080},
                 Case{0, 0, 640, 480}}) {
    auto cam = camera.Open(SyntheticCamera::kDefaultName, c.requestedWidth, c.requestedHeight);
    EXPECT_EQ(cam->width(), 16);  // placeholder until the first picture
    camera.Poll(0);
    EXPECT_FALSE(cam->didUpdateThisFrame());  // not played yet
    cam->Play();
    ASSERT_TRUE(cam->isPlaying());
    camera.Poll(0.1);
    EXPECT_TRUE(cam->didUpdateThisFrame());
    EXPECT_EQ(cam->width(), c.width);
    EXPECT_EQ(cam->height(), c.height);
    EXPECT_EQ(cam->GetPixels().size(), static_cast<size_t>(c.width * c.height * 4));
    EXPECT_EQ(cam->texture()->width(), c.width);
    EXPECT_EQ(cam->videoRotationAngle(), 0);
    EXPECT_FALSE(cam->videoVerticallyMirrored());
  }
}

TEST_F(CameraFixture, PictureShowsAFaceOnBandsAndMoves) {
  auto cam = camera.Open(SyntheticCamera::kDefaultName, 400, 300, 30);
  cam->Play();
  camera.Poll(10.0);
  // At the start the face sits to the right of the middle: orbit = 300 / 8, radius = 75.
  const int cx = 200 + 37, cy = 150;
  // The offsets scale with the radius of 75: the eye is about a third of it left and 0.29 of it
  // up, the mouth 0.56 of it down. Changing the picture size means working them out again.
  Rgba skin = PixelAt(*cam, cx, cy - 10);
  EXPECT_EQ(skin, (Rgba{255, 214, 10, 255}));
  Rgba eye = PixelAt(*cam, cx - 26, cy - 22);
  EXPECT_EQ(eye, (Rgba{20, 20, 20, 255}));
  Rgba mouth = PixelAt(*cam, cx, cy + 42);
  EXPECT_EQ(mouth, (Rgba{170, 20, 40, 255}));
  Rgba corner = PixelAt(*cam, 0, 0);
  EXPECT_NE(corner, skin);
  EXPECT_EQ(PixelAt(*cam, 0, 299), corner);  // bands are vertical

  // Held by value, so the next Poll cannot change the picture being compared against.
  std::vector<uint8_t> first = cam->GetPixels();
  camera.Poll(11.0);
  EXPECT_TRUE(cam->didUpdateThisFrame());
  EXPECT_NE(cam->GetPixels(), first);
}

TEST_F(CameraFixture, UpdatesAtTheRequestedRate) {
  struct Case {
    int fps;
    int updatesPerSecond;
  };
  for (auto c : {Case{10, 10}, Case{30, 30}, Case{0, 30}}) {
    auto cam = camera.Open(SyntheticCamera::kDefaultName, 64, 48, c.fps);
    cam->Play();
    int updates = 0;
    // The polls run from 0 to 59/60 s, just under one second. At 10 fps a picture is due on every
    // sixth poll, at 30 fps on every second one, and a rate of 0 is expected to behave as 30.
    for (int frame = 0; frame < 60; ++frame) {
      camera.Poll(frame / 60.0);
      if (cam->didUpdateThisFrame()) ++updates;
    }
    EXPECT_EQ(updates, c.updatesPerSecond) << "fps " << c.fps;
  }
}

TEST_F(CameraFixture, UnknownDeviceLogsOnceAndStaysDark) {
  auto cam = camera.Open("No Such Camera", 640, 480);
  cam->Play();
  // The second Play shows that the error is logged once per feed and not once per call.
  cam->Play();
  camera.Poll(1);
  EXPECT_FALSE(cam->isPlaying());
  EXPECT_FALSE(cam->didUpdateThisFrame());
  EXPECT_EQ(cam->width(), 16);
  EXPECT_EQ(capture->Count("No Such Camera", engine::LogLevel::Error), 1u);
}

TEST_F(CameraFixture, StopHaltsPicturesAndCopyNeedsTheSameSize) {
  auto cam = camera.Open(SyntheticCamera::kDefaultName, 32, 24);
  cam->Play();
  camera.Poll(0);
  engine::Texture same(32, 24), other(16, 16);
  EXPECT_TRUE(cam->CopyTo(same));
  EXPECT_EQ(same.pixels(), cam->GetPixels());
  EXPECT_FALSE(cam->CopyTo(other));
  cam->Stop();
  camera.Poll(1);
  EXPECT_FALSE(cam->didUpdateThisFrame());
}

TEST(SyntheticCameraInApp, TheAppPollsFeedsAndForgetsReleasedOnes) {
  engine::TestApp t;
  SyntheticCamera camera(t.app().log());
  t.app().SetCamera(&camera);
  auto cam = camera.Open(SyntheticCamera::kDefaultName, 160, 120, 15);
  cam->Play();
  int updates = 0;
  // Sixty steps with 15 updates means a new picture on one step in four; the other steps must
  // report no update.
  for (int i = 0; i < 60; ++i) {
    t.Step();
    if (cam->didUpdateThisFrame()) ++updates;
  }
  EXPECT_EQ(updates, 15);
  EXPECT_EQ(cam->width(), 160);
  // Drops the test's handle while the camera is still attached to the app, so the next step has to
  // cope with a feed that is gone.
  cam.reset();
  t.Step();
}

TEST(SyntheticPicture, CoversAnySizeWithOpaquePixels) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{3, 200}}) {
    engine::WebCamFrame f;
    f.width = w;
    f.height = h;
    engine::DrawSyntheticPicture(f, 2.5);
    ASSERT_EQ(f.rgba.size(), static_cast<size_t>(w * h * 4));
    // Starts at byte 3 and moves by 4, so it visits just the alpha bytes.
    for (size_t i = 3; i < f.rgba.size(); i += 4) ASSERT_EQ(f.rgba[i], 255);
  }
}
