#include "app/game_setup.hpp"

#include "app/demo_scene.hpp"

namespace kiblo {

// Until the game's own scenes exist, the engine demo stands in for them.
std::string GameSetup::RegisterScenes(engine::App& app) {
  DemoScene::Register(app);
  return DemoScene::kName;
}

}  // namespace kiblo
