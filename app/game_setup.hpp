#pragma once
#include <string>

namespace engine {
class App;
}

namespace kiblo {

// The one place the executable learns about the game: it registers the scenes (and
// anything else the game sets up on the app before the first frame) and names the first
// scene to load.
class GameSetup {
 public:
  // Returns the first scene's name: the game's, or with `demo` the engine's backend demo.
  static std::string RegisterScenes(engine::App& app, bool demo);
};

}  // namespace kiblo
