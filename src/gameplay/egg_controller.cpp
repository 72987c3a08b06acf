/*
 * Turns clicks on the egg's hook into a sound and a game event, with eggClickCount as the state
 * kept between taps.
 */
#include "gameplay/egg_controller.hpp"

#include "common/master.hpp"
#include "core/audio_manager.hpp"
#include "core/game_events.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/pointer_event_hook.hpp"

void EggController::Awake() { ClaimInstance(); }

void EggController::Start() {
  if (!eventTrigger) {
    context().log().Warning("EggController: the egg has no pointer-event hook; it takes no taps");
    return;
  }
  engine::Ref<EggController> self(this);
  Orvik::Common::Master::AddPointerEventListener(*eventTrigger, engine::PointerEventKind::Click,
                                                 [self](const engine::PointerEventData&) {
                                                   if (self) self->OpenTheEgg();
                                                 });
}

void EggController::OpenTheEgg() {
  ++eggClickCount;
  if (auto* audio = AudioManager::Instance.get()) audio->Play("OpenEgg");
  // With clickNeedToBeak at 4, taps 1 to 3 raise OnClickEgg with 1, 2 and 3, and tap 4 opens the
  // egg. The count goes back to 0 after the Raise, not before it.
  if (eggClickCount < clickNeedToBeak) {
    GameEvents::OnClickEgg.Raise(eggClickCount);
  } else {
    GameEvents::OnEggOpen.Raise();
    eggClickCount = 0;
  }
}
