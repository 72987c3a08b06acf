#pragma once
#include <memory>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "gameplay/sprite_sheet_so.hpp"

class Item;

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

// The hand that points at the egg once the child has not touched the screen for waitTime
// seconds (game time, counted in fixed steps); the next touch hides it. It sits on an
// object that stays active; the hand is another object (tutorialGO).
//
// While the album or the face capture is open (isEnableTutorial cleared) the hand stays
// hidden, idle or not.
class TutorialController : public engine::Component {
 public:
  static constexpr float HandFps = 2;

  engine::Ref<engine::SceneObject> tutorialGO;
  engine::Ref<engine::Image> handImage;
  std::shared_ptr<SpriteSheetSO> handSheet;
  float waitTime = 5;
  float afkTime = 0;  // seconds since the last touch
  bool isEnableTutorial = true;
  engine::RoutineHandle tutorialCorou;

  void EnableTutorial();
  void DisableTutorial();
  void DisableTutorial(std::vector<std::shared_ptr<Item>>& collected);

  // Subscribes to the album and face-capture events.
  void Awake() override;
  // Starts the hand's frames (they cycle while it is hidden too).
  void Start() override;
  // Hides the hand while the flag is clear or the screen is touched; shows it after waitTime.
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void ShowHand(bool show);
};
