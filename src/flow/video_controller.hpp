#pragma once
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/animation_curve.hpp"

namespace engine {
class VideoPlayer;
}

// The intro video of the main menu's first visit in a run: when the clip ends it fades
// away over a second and the background music starts. On later visits it hides its object
// on its first frame, so the video never shows.
class VideoController : public engine::Component {
 public:
  // Draws onto the camera with an adjustable camera alpha; its clip and play-on-activation
  // are set by the scene.
  engine::Ref<engine::VideoPlayer> videoPlayer;
  // Time left (1 down to 0) to camera alpha, evaluated over the video's last second.
  engine::AnimationCurve introFaderCurve;

  // End of the clip: start the fade-out, 1 s later play "BGM" and hide the video's object.
  void HideIntroVideo(engine::VideoPlayer& player);
  void PlayThemeMusic();

  void Awake() override;  // subscribes to the player's end of clip
  void Start() override;  // hides the object unless this is the first visit
  void OnDestroy() override;

 private:
  // Each frame lowers the time left by the frame's game time and sets the camera alpha from
  // the curve; ends at 0 or when the object is hidden.
  engine::Routine FadeOut();

  engine::Ref<engine::VideoPlayer> subscribed_;
};
