/*
 * Attaches the clip-playing handler to the cell's button at start and removes the same pair on
 * destruction, so the button keeps no handler to a destroyed component.
 */
#include "collection/collection_item_controller.hpp"

#include "engine/ui/animation_clip_player.hpp"
#include "engine/ui/button.hpp"

void CollectionItemController::Start() {
  if (auto* button = cellButton.get()) button->onClick.Add(this, &CollectionItemController::PlayCollectionItem);
}

void CollectionItemController::OnDestroy() {
  if (auto* button = cellButton.get()) button->onClick.Remove(this, &CollectionItemController::PlayCollectionItem);
}

void CollectionItemController::PlayCollectionItem() {
  if (auto* anim = cellAnim.get()) anim->Play();
}
