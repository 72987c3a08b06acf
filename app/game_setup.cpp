/*
 * Registers either the demo's scene or the game's, never both, and returns the name to load first.
 */
#include "app/game_setup.hpp"

#include "app/demo_scene.hpp"
#include "scenes/game_scenes.hpp"

namespace kiblo {

std::string GameSetup::RegisterScenes(engine::App& app, bool demo) {
  if (demo) {
    DemoScene::Register(app);
    return DemoScene::kName;
  }
  GameScenes::Register(app);
  return GameScenes::First;
}

}  // namespace kiblo
