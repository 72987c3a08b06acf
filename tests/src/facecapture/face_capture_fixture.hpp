#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../gameplay/gameplay_fixture.hpp"
#include "engine/camera/camera_system.hpp"
#include "engine/camera/synthetic_camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "facecapture/device_camera_controller.hpp"
#include "facecapture/user_face_image_controller.hpp"

namespace face_test {

inline const std::string kFaceButton = "Canvas/FaceButton";
inline const std::string kPanel = "Canvas/FaceCapturePanel";
inline const std::string kShutter = "Canvas/FaceCapturePanel/ShutterButton";
inline const std::string kReset = "Canvas/FaceCapturePanel/ResetButton";
inline const std::string kBack = "Canvas/FaceCapturePanel/BackButton";
inline const std::string kFace = "Canvas/Kiblo/Face";
inline const std::string kHand = "Canvas/Tutorial/Hand";

// A camera whose devices and pictures a test chooses; it counts the feeds capturing.
class TestCamera : public engine::CameraSystem {
 public:
  struct Picture {
    int width = 1280, height = 720;
    int rotation = 0;
    bool mirrored = false;
  };
  explicit TestCamera(engine::Log& log, std::vector<engine::WebCamDevice> list = {{"Front", true}})
      : CameraSystem(log), list_(std::move(list)) {}

  std::vector<engine::WebCamDevice> devices() override { return list_; }

  Picture picture;
  int opened = 0, running = 0, mostRunning = 0;

 protected:
  std::unique_ptr<engine::WebCamSource> CreateSource(const std::string&, int, int, int) override {
    ++opened;
    return std::make_unique<Source>(*this);
  }

 private:
  class Source : public engine::WebCamSource {
   public:
    explicit Source(TestCamera& camera) : camera_(camera), picture_(camera.picture) {}
    ~Source() override { Stop(); }
    bool Start() override {
      if (!started_) camera_.mostRunning = std::max(camera_.mostRunning, ++camera_.running);
      started_ = true;
      return true;
    }
    void Stop() override {
      if (started_) --camera_.running;
      started_ = false;
    }
    bool TakeFrame(engine::WebCamFrame& frame, double) override {
      frame.width = picture_.width;
      frame.height = picture_.height;
      frame.rgba.assign(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4, 200);
      return true;
    }
    bool verticallyMirrored() const override { return picture_.mirrored; }
    int rotationAngle() const override { return picture_.rotation; }

   private:
    TestCamera& camera_;
    Picture picture_;
    bool started_ = false;
  };
  std::vector<engine::WebCamDevice> list_;
};

// The egg screen with a camera: the synthetic one unless a test passes its own (or none).
struct FaceApp {
  engine::Log cameraLog;  // the camera systems outlive the app that polls them
  engine::SyntheticCamera synthetic{cameraLog};
  egg_test::EggScreenApp a;

  explicit FaceApp(engine::CameraSystem* camera = nullptr, bool useSynthetic = true) {
    a.t.app().SetCamera(camera ? camera : useSynthetic ? &synthetic : nullptr);
    a.Enter();
  }

  engine::TestApp& t() { return a.t; }
  GameManager& game() { return a.game(); }
  DeviceCameraController& camera() { return *t().Find("Canvas")->GetComponent<DeviceCameraController>(); }
  UserFaceImageController& face() { return *t().Find("Canvas/Kiblo")->GetComponent<UserFaceImageController>(); }
  bool Active(const std::string& path) { return a.Active(path); }

  // Opens the panel with the face button and waits for the feed to come.
  void OpenPanel() {
    ASSERT_TRUE(t().Tap(kFaceButton));
    t().RunFor(DeviceCameraController::OpenCameraDelay + 0.1);
    ASSERT_TRUE(Active(kPanel));
  }
  // Opens the panel and takes a photo; the panel has closed again afterwards.
  void TakePhoto() {
    OpenPanel();
    ASSERT_TRUE(t().Tap(kShutter));
    t().RunFor(1.1);
    ASSERT_FALSE(Active(kPanel));
  }
};

}  // namespace face_test
