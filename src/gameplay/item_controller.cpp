#include "gameplay/item_controller.hpp"

#include "core/game_events.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/world.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/ui/animation_clip_player.hpp"
#include "engine/ui/button.hpp"

void ItemController::Awake() { ClaimInstance(); }

void ItemController::Start() {
  if (itemButton) itemButton->onClick.Add(this, &ItemController::PlayItemEffects);
}

void ItemController::OnDestroy() {
  if (itemButton) itemButton->onClick.Remove(this, &ItemController::PlayItemEffects);
}

void ItemController::PlayItemEffects() {
  // Off at once, not at the sequence's first step: a second tap in the same frame would
  // otherwise start a second flight and a second new egg.
  if (itemButton) itemButton->interactable = false;
  GameEvents::OnEggChange.Raise();
  engine::Ref<ItemController> self(this);
  context().tweens()
      .CreateSequence()
      .AppendCallback([self] {
        if (!self) return;
        if (self->itemAnim) self->itemAnim->Play();
        if (self->itemButton) self->itemButton->interactable = false;
      })
      .AppendInterval(1.5)
      .AppendCallback([self] {
        if (self && self->itemButton) self->itemButton->interactable = true;
      })
      .SetTarget(this);
}
