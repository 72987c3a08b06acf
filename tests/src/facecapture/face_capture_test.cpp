/*
 * Drives the running game with taps and simulated time to check the face panel from opening to
 * close: the feed starts half a second after the panel, the shutter hands a photo to the game
 * manager and Kiblo, and closing lets the camera go. Tests tap or raise GameEvents, advance frames
 * with Step and RunFor, then read the controller, the game manager and the scene objects. Many
 * waits sit just before or after a delay, so they depend on its length. Where a test supplies its
 * own camera, the log and camera are declared before the app so that they outlive it.
 */
#include <filesystem>

#include "engine/camera/web_cam.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/proportion_fitter.hpp"
#include "engine/ui/raw_image.hpp"
#include "face_capture_fixture.hpp"
#include "facecapture/face_mask.hpp"
#include "gameplay/tutorial_controller.hpp"

namespace face_test {
namespace {

TEST(FaceCapture, LiveViewFollowsTheFeedsSizeMirrorAndTurn) {
  struct Case {
    TestCamera::Picture picture;
    float ratio;
    engine::Vec3 scale;
    float rotation;
  };
  // The ratio is width over height and the scale its inverse: 1280 x 720 gives 1.7778 and 720 /
  // 1280 = 0.5625, 640 x 480 gives 1.3333 and 0.75. Y is negative only where the picture's last
  // value is false, and the rotation is the third value negated, 270 to -270.
  const Case cases[] = {
      {{1280, 720, 270, false}, 1.7777778f, {0.5625f, -0.5625f, 0.5625f}, -270},
      {{640, 480, 0, true}, 1.3333334f, {0.75f, 0.75f, 0.75f}, 0},
  };
  for (const Case& c : cases) {
    engine::Log log;
    TestCamera turned(log);
    turned.picture = c.picture;
    FaceApp f(&turned);
    f.t().app().time().SetTimeScale(0);  // the camera opens after real time, whatever the scale
    ASSERT_TRUE(f.t().Tap(kFaceButton));
    EXPECT_TRUE(f.Active(kPanel));
    EXPECT_EQ(f.t().host().requested, std::vector<std::string>{DeviceCameraController::CameraPermission});
    f.t().RunFor(0.45);
    EXPECT_FALSE(f.camera().frontCamTexturer) << "the feed opens 0.5 s after the panel";
    f.t().RunFor(0.1);
    ASSERT_TRUE(f.camera().frontCamTexturer);
    f.t().Step();
    EXPECT_TRUE(f.camera().isCamAvailable);
    EXPECT_FLOAT_EQ(f.camera().fit->aspectRatio, c.ratio);
    const engine::Transform& view = f.camera().backgroundRawImage->transform();
    EXPECT_FLOAT_EQ(view.localScale().x, c.scale.x);
    EXPECT_FLOAT_EQ(view.localScale().y, c.scale.y);
    EXPECT_FLOAT_EQ(view.localScale().z, c.scale.z);
    EXPECT_FLOAT_EQ(view.localEulerAngles().z, c.rotation);
    EXPECT_EQ(f.camera().backgroundRawImage->texture, f.camera().frontCamTexturer->texture());
  }
}

TEST(FaceCapture, AcceptingTheFaceOfferOpensThePanelWithTheCamera) {
  engine::Log log;
  engine::SyntheticCamera camera(log);
  egg_test::EggScreenApp a;
  a.t.app().prefs().DeleteKey(DataManager::HideCameraPopupKey);  // a run's first egg screen
  a.t.app().SetCamera(&camera);
  a.Enter();
  ASSERT_TRUE(a.t.Tap("Canvas/PopupPanel/CameraDialog/AcceptButton"));
  EXPECT_TRUE(a.Active(kPanel));
  EXPECT_FALSE(a.Active("Canvas/PopupPanel"));
  a.t.RunFor(0.6);
  auto* controller = a.t.Find("Canvas")->GetComponent<DeviceCameraController>();
  ASSERT_TRUE(controller->frontCamTexturer);
  EXPECT_TRUE(controller->frontCamTexturer->isPlaying());
  EXPECT_TRUE(a.t.Tap(kShutter));
}

TEST(FaceCapture, ShutterPutsThePhotoOnKibloAtOnceAndClosesThePanelASecondLater) {
  FaceApp f;
  f.OpenPanel();
  EXPECT_FALSE(f.t().Tap(egg_test::kEgg)) << "the panel covers the egg screen";
  // This reference is good only while the controller holds the feed, and closing the panel
  // releases it, so it is used only for checks made before the close.
  const engine::WebCam& feed = *f.camera().frontCamTexturer;
  EXPECT_EQ(feed.requestedWidth(), f.t().host().screenWidth());
  EXPECT_EQ(feed.requestedHeight(), f.t().host().screenHeight());

  ASSERT_TRUE(f.t().Tap(kShutter));
  EXPECT_TRUE(f.a.Playing("Camera"));
  EXPECT_TRUE(f.Active("Canvas/FaceCapturePanel/Flash"));
  f.t().Step();  // the photo is taken at the end of this frame
  const auto& photo = f.game().userImageSprite;
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->texture->width(), feed.width());
  EXPECT_EQ(photo->texture->height(), feed.height());
  EXPECT_EQ(photo->pivot, (engine::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(photo->pixelsPerUnit, 100);
  EXPECT_TRUE(f.Active(kFace));
  EXPECT_TRUE(f.game().isUseUserImage);
  EXPECT_EQ(f.face().userImage->sprite, photo);
  EXPECT_EQ(f.face().userImage->object().rectTransform()->size(), (engine::Vec2{photo->rect.width, photo->rect.height}));
  EXPECT_EQ(f.camera().capturedImage->sprite, photo);

  // The flash: up to white in 0.1 s, back down over 0.5 s.
  f.t().RunFor(0.1);
  // One frame plus 0.1 s have passed, about 0.117 s, so the way back down has just begun; hence
  // 0.9 and not 1.
  EXPECT_GT(f.camera().flashImage->alpha(), 0.9f);
  f.t().RunFor(0.55);
  EXPECT_LT(f.camera().flashImage->alpha(), 0.05f);

  f.t().RunFor(0.2);  // 0.87 s after the shutter
  EXPECT_TRUE(f.Active(kPanel));
  f.t().RunFor(0.2);
  EXPECT_FALSE(f.Active(kPanel));
  // Kiblo wears a round copy, a face's width across; the photo itself stays whole.
  f.t().Step();
  const engine::Image& worn = *f.face().userImage;
  ASSERT_TRUE(worn.overrideSprite);
  EXPECT_EQ(worn.overrideSprite->rect.width, worn.overrideSprite->rect.height);
  // The circle is cut from the photo's shorter side, so that side times the scale must give the
  // face's width: a 1280 x 720 photo on a face 180 wide would need 180 / 720 = 0.25.
  EXPECT_NEAR(worn.transform().localScale().x * std::min(photo->rect.width, photo->rect.height),
              f.t().Find(kFace)->rectTransform()->size().x, 0.5f);

  // Memory only: nothing was written beside the preferences and the log.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(f.t().dataDir())) {
    const auto ext = entry.path().extension();
    EXPECT_TRUE(ext != ".png" && ext != ".jpg" && ext != ".raw") << entry.path();
  }
}

TEST(FaceCapture, ResetTakesTheFaceOffAndKeepsThePhoto) {
  FaceApp f;
  f.TakePhoto();
  // A copy, so that the check after the reset compares the field with the earlier photo; a
  // reference would compare the field with itself.
  auto photo = f.game().userImageSprite;
  f.OpenPanel();
  ASSERT_TRUE(f.t().Tap(kReset));
  EXPECT_FALSE(f.Active(kPanel));
  EXPECT_FALSE(f.Active(kFace));
  EXPECT_FALSE(f.game().isUseUserImage);
  EXPECT_EQ(f.game().userImageSprite, photo);

  // The back button leaves the face as it was.
  f.OpenPanel();
  ASSERT_TRUE(f.t().Tap(kShutter));
  // 1.1 s outlasts the shutter's one-second close, so the next OpenPanel starts from a closed
  // panel with the face on.
  f.t().RunFor(1.1);
  f.OpenPanel();
  ASSERT_TRUE(f.t().Tap(kBack));
  EXPECT_FALSE(f.Active(kPanel));
  EXPECT_TRUE(f.Active(kFace));
}

TEST(FaceCapture, FaceFollowsTheIdleAndJumpAnchorsWhileWorn) {
  FaceApp f;
  f.TakePhoto();
  UserFaceImageController& face = f.face();
  int frames[2] = {0, 0};
  // The position is read inside the event, so the face must already have moved when this listener
  // runs. A failed ASSERT_LT returns from the lambda alone: that frame goes uncounted and the test
  // runs on.
  auto id = GameEvents::OnKibloAnim.Add([&](int sheet, int frame) {
    const auto& anchors = sheet == 0 ? face.idleMaskTrans : face.jumpMaskTrans;
    ASSERT_LT(static_cast<size_t>(frame), anchors->childCount());
    const engine::Vec3 at = anchors->child(static_cast<size_t>(frame))->transform().position();
    const engine::Vec3 worn = face.faceMaskTrans->transform().position();
    EXPECT_NEAR(worn.x, at.x, 1e-4) << sheet << "/" << frame;
    EXPECT_NEAR(worn.y, at.y, 1e-4) << sheet << "/" << frame;
    ++frames[sheet];
  });
  f.a.TapEgg(4);
  f.t().RunFor(3.5);  // the jump twice through, then idle again
  // Has to come before sheet 2 is raised below: the listener would count it in frames[2], past the
  // end of the two-element array.
  GameEvents::OnKibloAnim.Remove(id);
  EXPECT_GE(frames[1], 2 * static_cast<int>(f.a.panel().kibloSheets[1]->listSprites.size()));
  EXPECT_GT(frames[0], 0);
  // Mid-jump the face is higher than at rest.
  EXPECT_GT(face.jumpMaskTrans->child(5)->transform().position().y,
            face.idleMaskTrans->child(0)->transform().position().y + 0.5f);

  // Other sheets, and every frame while the face is off, leave it where it is.
  const engine::Vec3 before = face.faceMaskTrans->transform().position();
  GameEvents::OnKibloAnim.Raise(2, 5);
  EXPECT_EQ(face.faceMaskTrans->transform().position(), before);
  GameEvents::OnHideUserImage.Raise();
  // Jump frame 5 lies more than 0.5 above the first idle anchor, as checked above, so a face that
  // still followed the event would show a clear change.
  GameEvents::OnKibloAnim.Raise(1, 5);
  EXPECT_EQ(face.faceMaskTrans->transform().position(), before);
}

TEST(FaceCapture, ComingBackToTheEggScreenShowsKibloWithoutTheFace) {
  FaceApp f;
  f.TakePhoto();
  auto photo = f.game().userImageSprite;
  ASSERT_TRUE(f.t().Tap(egg_test::kBack));
  ASSERT_TRUE(f.t().RunUntil([&] { return f.a.scene() == "MainMenu"; }));
  f.a.Enter();
  EXPECT_FALSE(f.Active(kFace));
  EXPECT_FALSE(f.game().isUseUserImage);
  // The game manager outlives the scene change, so the photo survives the trip to the menu
  // although the flag is cleared.
  EXPECT_EQ(f.game().userImageSprite, photo);
  f.t().RunFor(0.5);  // idle frames come and go
  EXPECT_FALSE(f.Active(kFace));
}

TEST(FaceCapture, WithoutAFrontCameraTheShutterFallsBackToTheHeldPhoto) {
  struct Case {
    const char* name;
    bool cameraSystem;
    std::vector<engine::WebCamDevice> devices;
    const char* line;
  };
  // The first two cases log the same line by different routes: no camera system at all, and one
  // whose device list is empty. The last has a device, but not a front one.
  const Case cases[] = {
      {"no camera system", false, {}, "No Camera detected"},
      {"no device", true, {}, "No Camera detected"},
      {"only a back camera", true, {{"Back", false}}, "Unable to find front camera "},
  };
  for (const Case& c : cases) {
    engine::Log log;
    TestCamera camera(log, c.devices);
    FaceApp f(c.cameraSystem ? &camera : nullptr, false);
    f.OpenPanel();
    EXPECT_TRUE(f.t().logs().Contains(c.line)) << c.name;
    EXPECT_FALSE(f.camera().frontCamTexturer) << c.name;
    EXPECT_FALSE(f.camera().isCamAvailable) << c.name;
    EXPECT_TRUE(f.Active(kPanel)) << c.name << ": stays open with an empty view";

    int shown = 0;
    auto id = GameEvents::OnShowUserImage.Add([&] { ++shown; });
    ASSERT_TRUE(f.t().Tap(kShutter));
    // Removed straight after the tap, so the count holds only events raised during Tap itself, and
    // the lambda does not outlive the counter it captures by reference.
    GameEvents::OnShowUserImage.Remove(id);
    EXPECT_EQ(shown, 1) << c.name << ": at once";
    EXPECT_TRUE(f.a.Playing("Camera")) << c.name;
    EXPECT_FALSE(f.game().userImageSprite) << c.name;
    EXPECT_TRUE(f.game().isUseUserImage) << c.name;
    f.t().Step();
    EXPECT_FALSE(f.face().userImage->isActiveAndEnabled()) << c.name << ": no photo, no white square";
    f.t().RunFor(1.05);
    EXPECT_FALSE(f.Active(kPanel)) << c.name;
  }
}

TEST(FaceCapture, TheCameraRunsOnlyWhileThePanelIsOpen) {
  engine::Log log;
  TestCamera camera(log);
  FaceApp f(&camera);

  // Closed before the feed came: it never opens.
  ASSERT_TRUE(f.t().Tap(kFaceButton));
  ASSERT_TRUE(f.t().Tap(kBack));
  // Waits past the 0.5 s opening delay, so a start left pending by the close would show up as an
  // opened camera.
  f.t().RunFor(1);
  EXPECT_EQ(camera.opened, 0);

  // Each close stops the feed and lets it go: back, reset, and the shutter's close.
  for (const std::string& closer : {kBack, kReset, kShutter}) {
    f.OpenPanel();
    EXPECT_EQ(camera.running, 1) << closer;
    // A weak pointer watches the feed without owning it; a shared one would keep it alive and
    // expired() could never be true.
    std::weak_ptr<engine::WebCam> feed = f.camera().frontCamTexturer;
    ASSERT_TRUE(f.t().Tap(closer));
    f.t().RunFor(1.1);
    EXPECT_FALSE(f.Active(kPanel)) << closer;
    EXPECT_EQ(camera.running, 0) << closer;
    EXPECT_TRUE(feed.expired()) << closer;
  }

  // Asked to open again while open: the old feed stops before the new one starts.
  f.OpenPanel();
  GameEvents::OnShowFaceCapturePanel.Raise();
  f.t().RunFor(0.6);
  EXPECT_EQ(camera.running, 1);
  // The running count would read 1 even if two feeds had overlapped for a while; the peak shows
  // that they did not.
  EXPECT_EQ(camera.mostRunning, 1);

  // In the background the camera rests, and comes back with the app.
  f.t().app().Pause(true);
  EXPECT_EQ(camera.running, 0);
  f.t().app().Pause(false);
  EXPECT_EQ(camera.running, 1);

  // Leaving the scene with the panel open lets the camera go too.
  f.a.panel().backToMainMenuButton->Press();
  ASSERT_TRUE(f.t().RunUntil([&] { return f.a.scene() == "MainMenu"; }));
  EXPECT_EQ(camera.running, 0);
}

TEST(FaceCapture, TheTutorialHandComesBackAfterThePanelCloses) {
  FaceApp f;
  const float wait = f.t().Find("Canvas/Tutorial")->GetComponent<TutorialController>()->waitTime;
  for (const std::string& closer : {kBack, kReset, kShutter}) {
    f.OpenPanel();
    f.t().RunFor(wait + 0.5);
    EXPECT_FALSE(f.Active(kHand)) << closer << ": away while the panel is open";
    ASSERT_TRUE(f.t().Tap(closer));
    f.t().RunFor(1.1);  // the shutter closes the panel a second later
    EXPECT_FALSE(f.Active(kPanel)) << closer;
    // After the shutter the panel has been shut for only about 0.1 s here, after the other two for
    // 1.1 s, so the hand must return within its wait plus that small margin.
    f.t().RunFor(wait);
    EXPECT_TRUE(f.Active(kHand)) << closer << ": back once the child is idle again";
  }
}

}  // namespace
}  // namespace face_test
