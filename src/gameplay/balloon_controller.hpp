#pragma once
#include <memory>

#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "gameplay/sprite_sheet_so.hpp"

namespace engine {
class Image;
class PointerEventHook;
class SceneObject;
struct PointerEventData;
}  // namespace engine

// A balloon that pops when tapped: it vanishes while its pop sheet plays (0.5 s), comes
// back from below the screen (world height -10) and rises to where it started over 3 s;
// it takes taps again 3.7 s after the pop. Taps in between do not reach it.
class BalloonController : public engine::Component {
 public:
  static constexpr float PopFps = 5;
  static constexpr float ComeBackHeight = -10;  // world units, below the screen

  engine::Ref<engine::SceneObject> balloonGO;  // carries the balloon's image
  engine::Ref<engine::Image> breakImage;       // shows the pop
  std::shared_ptr<SpriteSheetSO> balloonSheetSO;
  engine::Ref<engine::PointerEventHook> eventTrigger;
  engine::RoutineHandle BreakBalloonCorou;
  engine::Vec3 startPos;  // taken on the first frame

  // The click entry, the start position, the pop image hidden.
  void Start() override;

  void BreakTheBalloon(const engine::PointerEventData& data);

 private:
  engine::Image* balloonImage() const;
};
