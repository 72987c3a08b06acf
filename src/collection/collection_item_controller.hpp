#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class AnimationClipPlayer;
class Button;
}  // namespace engine

// An album cell: a tap plays the cell's clip (a little wiggle). On a locked page the page's
// own handler on the same button offers the unlock as well.
class CollectionItemController : public engine::Component {
 public:
  engine::Ref<engine::Button> cellButton;
  engine::Ref<engine::AnimationClipPlayer> cellAnim;

  // Plays the clip player's default clip.
  void PlayCollectionItem();

  void Start() override;  // attaches PlayCollectionItem to the button
  void OnDestroy() override;
};
