#pragma once
#include "engine/scene/ref.hpp"
#include "engine/scene/single_instance.hpp"

namespace engine {
class AnimationClipPlayer;
class Button;
}  // namespace engine

// The revealed item: a tap on its button raises OnEggChange (the panel sends the item to the
// album and brings the next egg), plays the item's clip and keeps the button off for 1.5 s.
class ItemController : public engine::SingleInstance<ItemController> {
 public:
  engine::Ref<engine::Button> itemButton;
  engine::Ref<engine::AnimationClipPlayer> itemAnim;

  // Becomes Instance, or destroys its own object when there is one.
  void Awake() override;
  // Attaches PlayItemEffects to the button.
  void Start() override;
  void OnDestroy() override;

 private:
  void PlayItemEffects();
};
