#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine
class GameplayPanel;

// The egg screen's album, then its popup panel over it (a locked album page's "no video now"
// shows above the album), both under the canvas and below the scene fader.
void BuildGameplayOverlays(engine::World& world, engine::SceneObject& canvas, GameplayPanel& gameplay);
