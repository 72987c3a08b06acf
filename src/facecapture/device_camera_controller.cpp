#include "facecapture/device_camera_controller.hpp"

#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "core/audio_manager.hpp"
#include "core/game_events.hpp"
#include "core/game_manager.hpp"
#include "engine/camera/camera_system.hpp"
#include "engine/camera/web_cam.hpp"
#include "engine/host/host.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/proportion_fitter.hpp"
#include "engine/ui/raw_image.hpp"

namespace {
// The live view's colour while it has no picture: a dark screen, not a white one.
constexpr engine::Color kEmptyView{0.16f, 0.14f, 0.24f, 1};
}  // namespace

void DeviceCameraController::Awake() {
  GameEvents::OnShowFaceCapturePanel.Add(this, &DeviceCameraController::ShowFaceCapturePanel);
}

void DeviceCameraController::Start() {
  if (saveButton) saveButton->onClick.Add(this, &DeviceCameraController::SaveImage);
  if (backButton) backButton->onClick.Add(this, &DeviceCameraController::HideFaceCapturePanel);
  if (resetButton) resetButton->onClick.Add(this, &DeviceCameraController::HideUserImage);
  if (flashImage) flashImage->object().SetActive(false);
  ShowEmptyView();
  // An opening raised before this first frame (the camera offer on arrival) stays open.
  if (faceCapturePanel && !shown_) faceCapturePanel->SetActive(false);
}

void DeviceCameraController::OnDestroy() {
  GameEvents::OnShowFaceCapturePanel.Remove(this, &DeviceCameraController::ShowFaceCapturePanel);
  if (saveButton) saveButton->onClick.Remove(this, &DeviceCameraController::SaveImage);
  if (backButton) backButton->onClick.Remove(this, &DeviceCameraController::HideFaceCapturePanel);
  if (resetButton) resetButton->onClick.Remove(this, &DeviceCameraController::HideUserImage);
  openCamera_.Kill();
  StopFeed();
}

void DeviceCameraController::OnApplicationPause(bool paused) {
  if (!frontCamTexturer) return;
  if (paused) frontCamTexturer->Stop();
  else if (shown_) frontCamTexturer->Play();
}

// --- opening and closing ----------------------------------------------------------------

void DeviceCameraController::ShowFaceCapturePanel() {
  ++visit_;
  shown_ = true;
  if (faceCapturePanel) faceCapturePanel->SetActive(true);
  if (capturedImage) capturedImage->object().SetActive(false);
  engine::Host& host = context().host();
  if (!host.HasPermission(CameraPermission)) host.RequestPermission(CameraPermission);
  if (auto* ads = Orvik::Ads::AdsManager::Instance()) ads->HideBanner();

  openCamera_.Kill();
  engine::Ref<DeviceCameraController> self(this);
  const int visit = visit_;
  openCamera_ = context().tweens().DelayedCall(
      OpenCameraDelay,
      [self, visit] {
        if (self && self->shown_ && self->visit_ == visit) self->OpenCamera();
      },
      true);
}

void DeviceCameraController::OpenCamera() {
  engine::CameraSystem* cameras = context().camera();
  std::vector<engine::WebCamDevice> devices = cameras ? cameras->devices() : std::vector<engine::WebCamDevice>{};
  if (devices.empty()) {
    context().log().Warning("No Camera detected");
    isCamAvailable = false;
    return;
  }
  // One feed at a time: the device is free again before the new feed asks for it.
  StopFeed();
  const int width = context().host().screenWidth(), height = context().host().screenHeight();
  for (const auto& device : devices)
    if (device.isFrontFacing) frontCamTexturer = cameras->Open(device.name, width, height);
  if (!frontCamTexturer) {
    context().log().Warning("Unable to find front camera ");
    return;
  }
  frontCamTexturer->Play();
  isCamAvailable = true;
}

void DeviceCameraController::HideFaceCapturePanel() {
  shown_ = false;
  openCamera_.Kill();
  StopFeed();
  if (faceCapturePanel) faceCapturePanel->SetActive(false);
  GameEvents::OnHideFaceCapturePanel.Raise();
}

void DeviceCameraController::HideUserImage() {
  GameEvents::OnHideUserImage.Raise();
  HideFaceCapturePanel();
}

void DeviceCameraController::StopFeed() {
  if (frontCamTexturer) frontCamTexturer->Stop();
  frontCamTexturer.reset();  // the last owner: the device is released
  hasPicture_ = false;
  ShowEmptyView();
}

void DeviceCameraController::ShowEmptyView() {
  if (!backgroundRawImage) return;
  backgroundRawImage->texture.reset();
  backgroundRawImage->color = kEmptyView;
}

// --- the live view ----------------------------------------------------------------------

void DeviceCameraController::Update() {
  if (!isCamAvailable || !frontCamTexturer) return;
  const engine::WebCam& feed = *frontCamTexturer;
  if (feed.didUpdateThisFrame()) hasPicture_ = true;
  // Until the first picture the feed is a small black placeholder; the view keeps its
  // authored shape instead of jumping to a square.
  if (!hasPicture_ || !backgroundRawImage) return;
  backgroundRawImage->texture = feed.texture();  // replaced when the picture's size changes
  backgroundRawImage->color = engine::Color::White();
  const float a = static_cast<float>(feed.width()) / static_cast<float>(feed.height());
  if (fit) fit->aspectRatio = a;
  const float s = feed.videoVerticallyMirrored() ? 1.0f : -1.0f;
  engine::Transform& view = backgroundRawImage->transform();
  view.SetLocalScale({1 / a, s / a, 1 / a});
  view.SetLocalEulerAngles({0, 0, -static_cast<float>(feed.videoRotationAngle())});
}

// --- the shutter ------------------------------------------------------------------------

void DeviceCameraController::SaveImage() {
  if (flashImage) {
    flashImage->object().SetActive(true);
    flash_.Kill();
    flash_ = context().tweens().CreateSequence();
    flash_.Append(engine::FadeTo(*flashImage, 0, 0))
        .Append(engine::FadeTo(*flashImage, 1, 0.1))
        .Append(engine::FadeTo(*flashImage, 0, 0.5));
  }
  if (auto* audio = AudioManager::Instance.get()) audio->Play("Camera");
  // A feed that has shown nothing yet would give a black photo: the one held stays instead.
  if (frontCamTexturer && hasPicture_) StartRoutine(TakePhoto(visit_));
  else StartRoutine(ShowHeldPhoto(visit_));
}

engine::Routine DeviceCameraController::TakePhoto(int visit) {
  co_await engine::EndOfFrame();
  if (!frontCamTexturer || visit != visit_) {
    // Closed in this very frame: nothing to take.
    co_return;
  }
  const engine::WebCam& feed = *frontCamTexturer;
  // The pixels as the feed delivers them: the live view's turn and mirror are its own.
  auto texture = std::make_shared<engine::Texture>(feed.width(), feed.height(), feed.GetPixels());
  auto sprite = engine::Sprite::FromTexture(texture, {0.5f, 0.5f}, 100, "User face");
  if (capturedImage) {
    capturedImage->sprite = sprite;
    capturedImage->object().SetActive(true);
  }
  if (auto* game = GameManager::Instance.get()) game->userImageSprite = sprite;
  GameEvents::OnShowUserImage.Raise();
  co_await CloseLater(visit);
}

engine::Routine DeviceCameraController::ShowHeldPhoto(int visit) {
  GameEvents::OnShowUserImage.Raise();
  co_await CloseLater(visit);
}

engine::Routine DeviceCameraController::CloseLater(int visit) {
  co_await engine::Seconds(CloseAfterPhoto);
  if (visit == visit_ && shown_) HideFaceCapturePanel();
}
