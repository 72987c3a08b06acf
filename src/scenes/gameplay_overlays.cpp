/*
 * Builds the album first and the popup second, since later siblings draw on top.
 */
#include "scenes/gameplay_overlays.hpp"

#include "scenes/collection_panel_builder.hpp"
#include "scenes/popup_panel_builder.hpp"

void BuildGameplayOverlays(engine::World& world, engine::SceneObject& canvas, GameplayPanel& gameplay) {
  BuildCollectionPanel(world, canvas, gameplay);
  BuildPopupPanel(world, canvas);
}
