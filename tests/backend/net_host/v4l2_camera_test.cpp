/*
 * Points the camera backend at a made-up device folder and then at the real one, checking what it
 * lists and how a feed for a missing device behaves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/backend/camera/v4l2_camera.hpp"
#include "engine/log/log.hpp"
#include "engine/log/log_sinks.hpp"

namespace fs = std::filesystem;

// No capture hardware is assumed: nodes that are not capture devices are passed over, and
// a feed on a device that is not there stays dark.
TEST(V4l2Camera, SkipsNodesThatCannotCaptureAndFeedsOnMissingDevicesStayDark) {
  std::string pattern = (fs::temp_directory_path() / "kiblo-v4l2-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  // Three things that must not be listed: a plain file with a node's name, a name with a trailing
  // letter, and a directory.
  std::ofstream(dir / "video0") << "not a device";
  std::ofstream(dir / "video1x") << "not a node name";
  fs::create_directories(dir / "video2");

  engine::Log log;
  auto capture = std::make_shared<engine::CaptureLogSink>();
  log.AddSink(capture);
  engine::V4l2Camera camera(log, dir);
  EXPECT_TRUE(camera.devices().empty());
  auto feed = camera.Open("USB Camera", 640, 480);
  feed->Play();
  camera.Poll(0);
  EXPECT_FALSE(feed->isPlaying());
  // Opening a missing device still returns a feed. After Play and one Poll it is not playing, and
  // exactly one error names the device.
  EXPECT_EQ(capture->Count("USB Camera", engine::LogLevel::Error), 1u);

  engine::V4l2Camera missing_folder(log, dir / "absent");
  EXPECT_TRUE(missing_folder.devices().empty());
  fs::remove_all(dir);
}

TEST(V4l2Camera, ListsThisMachinesCaptureDevicesAsFrontFacing) {
  engine::Log log;
  engine::V4l2Camera camera(log);
  // On a machine without a camera the loop body does not run and the test passes.
  for (const auto& device : camera.devices()) {
    EXPECT_FALSE(device.name.empty());
    EXPECT_TRUE(device.isFrontFacing);
  }
}
