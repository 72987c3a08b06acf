#pragma once
#include <memory>

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Button;
class Image;
class ProportionFitter;
class RawImage;
class SceneObject;
class WebCam;
}  // namespace engine

// The face capture panel of the egg screen: the live front-camera view, the shutter that
// takes the child's photo for Kiblo's face, reset (Kiblo stops wearing it) and back.
// It opens on OnShowFaceCapturePanel and closes on back, on reset, or 1 s of game time after
// a photo; every close raises OnHideFaceCapturePanel.
//
// The camera runs only while the panel is open (and the app in front): a feed opens 0.5 s of real time after the
// panel does (the previous one stopped first) and is stopped and let go when it closes. The
// photo is held in memory only (GameManager::userImageSprite).
//
// Sits on an object that stays active; the panel is another object (faceCapturePanel).
class DeviceCameraController : public engine::Component {
 public:
  static constexpr const char* CameraPermission = "android.permission.CAMERA";
  static constexpr double OpenCameraDelay = 0.5;  // real seconds after the panel opens
  static constexpr double CloseAfterPhoto = 1;    // game seconds after the shutter

  // --- editor-set -----------------------------------------------------------------------
  engine::Ref<engine::SceneObject> faceCapturePanel;
  engine::Ref<engine::Button> saveButton, backButton, resetButton;
  // Shows the photo just taken over the live view until the panel closes.
  engine::Ref<engine::Image> capturedImage;
  // White, over the whole panel; hidden until the first photo.
  engine::Ref<engine::Image> flashImage;
  engine::Ref<engine::RawImage> backgroundRawImage;
  engine::Ref<engine::ProportionFitter> fit;

  // --- run time -------------------------------------------------------------------------
  // The open feed; none before the first opening, and none while the panel is closed.
  std::shared_ptr<engine::WebCam> frontCamTexturer;
  // True once a front-camera feed has played; false when no camera exists.
  bool isCamAvailable = false;

  // Shows the panel, asks for the camera permission when it is not granted (not waiting for
  // the answer), hides the banner and opens the camera 0.5 s of real time later.
  void ShowFaceCapturePanel();
  // Hides the panel and stops the feed; raises OnHideFaceCapturePanel.
  void HideFaceCapturePanel();
  // Reset: raises OnHideUserImage, then closes the panel. The photo itself is kept.
  void HideUserImage();
  // Shutter: the white flash and "Camera"; then the photo of the feed's current picture at
  // the end of this frame (or, with no picture to take, the photo held already), shown on
  // Kiblo through OnShowUserImage, and the panel closes 1 s of game time later.
  void SaveImage();

  // Subscribes to OnShowFaceCapturePanel.
  void Awake() override;
  // Wires the buttons; hides the flash and the panel.
  void Start() override;
  // The live view follows the feed: the fitter's ratio, the mirror and the rotation.
  void Update() override;
  // Unsubscribes and lets the feed go.
  void OnDestroy() override;
  // The feed pauses while the app is in the background, and goes on when it comes back.
  void OnApplicationPause(bool paused) override;

 private:
  void OpenCamera();
  void StopFeed();
  void ShowEmptyView();
  engine::Routine TakePhoto(int visit);
  engine::Routine ShowHeldPhoto(int visit);
  engine::Routine CloseLater(int visit);

  engine::Tween openCamera_;  // the delayed opening under way
  engine::Sequence flash_;
  bool hasPicture_ = false;  // the open feed has delivered a picture
  bool shown_ = false;
  int visit_ = 0;  // counts openings, so a late close never shuts a later visit
};
