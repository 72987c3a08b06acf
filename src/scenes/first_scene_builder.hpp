#pragma once

namespace engine {
class World;
}

// The first scene: the persistent GameManager, DataManager and AudioManager (their fields
// come from the content's records of the same names), the persistent connection gate, and
// the loader that opens "MainMenu".
void BuildFirstScene(engine::World& world);
