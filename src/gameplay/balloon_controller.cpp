/*
 * Turns a click on the balloon into one tween sequence that hides it, shows the pop, drops it
 * below the screen and lets it rise again. Start has to run first, because it records the position
 * where the rise ends. The raycastTarget of the balloon's image is the lock between pops: it goes
 * off on the click and on again in the last step. The callbacks hold a Ref to the controller and
 * test it, since they run after the click handler has returned.
 */
#include "gameplay/balloon_controller.hpp"

#include "common/master.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_event_hook.hpp"
#include "gameplay/animation_sheet_manager.hpp"

void BalloonController::Start() {
  engine::Ref<BalloonController> self(this);
  if (eventTrigger) {
    Orvik::Common::Master::AddPointerEventListener(*eventTrigger, engine::PointerEventKind::Click,
                                                   [self](const engine::PointerEventData& data) {
                                                     if (self) self->BreakTheBalloon(data);
                                                   });
  }
  if (balloonGO) startPos = balloonGO->transform().position();
  if (breakImage) breakImage->object().SetActive(false);
}

engine::Image* BalloonController::balloonImage() const {
  return balloonGO ? balloonGO->GetComponent<engine::Image>() : nullptr;
}

void BalloonController::BreakTheBalloon(const engine::PointerEventData&) {
  engine::Image* image = balloonImage();
  if (!balloonGO || !image) return;
  // Off at once as well as in the sequence: a second tap in the same frame would otherwise
  // start a second pop before the sequence's first step has run.
  image->raycastTarget = false;
  engine::Ref<BalloonController> self(this);
  // Only the height is replaced, so the balloon comes back straight below the place where it
  // popped.
  engine::Vec3 below = balloonGO->transform().position();
  below.y = ComeBackHeight;
  engine::Sequence pop = context().tweens().CreateSequence();
  pop.Append(engine::FadeTo(*image, 0, 0))
      .AppendCallback([self] {
        if (auto* img = self ? self->balloonImage() : nullptr) img->raycastTarget = false;
      })
      .AppendCallback([self] {
        if (!self || !self->breakImage) return;
        self->breakImage->object().SetActive(true);
        // At 5 fps a frame lasts 0.2 s, so the 0.5 s until the image is hidden again has room for
        // frames 0, 1 and 2.
        if (self->balloonSheetSO)
          self->BreakBalloonCorou =
              AnimationSheetManager::PlayAnimationFPS(self->breakImage.get(), self->balloonSheetSO->listSprites, PopFps,
                                                      self.get(), {}, {}, false, 1, LoopType::Restart);
      })
      .AppendInterval(0.5)
      .AppendCallback([self] {
        if (self && self->breakImage) self->breakImage->object().SetActive(false);
      })
      .Append(engine::MoveTo(*balloonGO, below, 0))
      .Join(engine::FadeTo(*image, 1, 0.2))
      .Append(engine::MoveTo(*balloonGO, startPos, 3))
      .AppendCallback([self] {
        if (auto* img = self ? self->balloonImage() : nullptr) img->raycastTarget = true;
      });
}
