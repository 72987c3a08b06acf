#pragma once

namespace engine {
class World;
}

// The first scene: the library's start-up sequence FirstSceneInit (which opens "MainMenu"
// once the analytics service has answered), and the persistent objects of the whole run:
// the ads bootstrap, GameManager, DataManager and AudioManager (their fields come from the
// content's records of the same names) and the connection gate.
void BuildFirstScene(engine::World& world);
