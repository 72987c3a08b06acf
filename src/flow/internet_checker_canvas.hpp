#pragma once
#include "engine/routine/routine.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/single_instance.hpp"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

// The connection gate: a persistent canvas over every scene that, while the device has no
// network, blocks the screen with a dialog and a try-again button. It checks every 2 seconds
// of game time (so not at all while the time scale is 0), and at once on a try-again press.
class InternetCheckerCanvas : public engine::SingleInstance<InternetCheckerCanvas> {
 public:
  static constexpr double CheckInterval = 2.0;

  engine::Ref<engine::SceneObject> blockImage;  // full screen; catches every tap while shown
  engine::Ref<engine::SceneObject> dialogTrans;  // tells the player there is no connection
  engine::Ref<engine::Button> tryAgainButton;    // on the dialog
  engine::RoutineHandle checkInternetCorou;      // the running check, or none

  // (Re)starts the check: stops the running one, starts a new one at once. The try-again
  // button's handler.
  void Start_CheckConnection();

  // Persistent; becomes Instance (a duplicate destroys its own object).
  void Awake() override;
  // 120 frames per second, one pointer at a time, the screen never sleeps; hides the block
  // and the dialog, attaches the try-again button and starts the check.
  void Start() override;
  void OnDestroy() override;

 private:
  // For ever: network available: hide the dialog, then the block; otherwise show the block,
  // then the dialog; then wait CheckInterval seconds of game time.
  engine::Routine CheckConnection();

  engine::Ref<engine::Button> attached_;
};
