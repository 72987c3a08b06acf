#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine
class GameplayPanel;

// Builds the egg screen's album under the canvas (Canvas/CollectionPanel) and registers the
// templates of its pages, cells and separator lines ("Album page", "Album cell", "Album
// line"). The album opens from the egg screen's album button and stops its item particles.
//
// A page fills the screen below a header that holds the theme's icon; its cells scroll up
// and down under that header, 3 to a row, over ruled lines. Tappable: the back button, the
// previous and next buttons, and every cell (a page's cells are named after their items):
//   Canvas/CollectionPanel/BackButton, .../PreviousButton, .../NextButton,
//   Canvas/CollectionPanel/Pages/<theme> Collection/Viewport/Content/Items/<item>
void BuildCollectionPanel(engine::World& world, engine::SceneObject& canvas, GameplayPanel& gameplay);
