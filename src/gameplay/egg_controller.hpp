#pragma once
#include "engine/scene/ref.hpp"
#include "engine/scene/single_instance.hpp"

namespace engine {
class PointerEventHook;
}

// Counts the taps on the egg: each tap plays "OpenEgg" and raises OnClickEgg(count), or
// OnEggOpen at the threshold, which also starts the count again. The count is not reset by
// a new egg, only by an opening. The taps come through the egg's pointer-event hook, so a
// hidden egg takes none.
class EggController : public engine::SingleInstance<EggController> {
 public:
  engine::Ref<engine::PointerEventHook> eventTrigger;
  int clickNeedToBeak = 4;  // taps that open an egg
  int eggClickCount = 0;    // since the last opening

  // Becomes Instance, or destroys its own object when there is one.
  void Awake() override;
  // Adds the click entry to the egg's hook.
  void Start() override;

 private:
  void OpenTheEgg();
};
