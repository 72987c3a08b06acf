/*
 * Fills the start-up world with one object per service, each carrying a single component; the only
 * field set here is the scene FirstSceneInit opens next. The connection gate's canvas is built
 * last.
 */
#include "scenes/first_scene_builder.hpp"

#include "ads/bootstrap.hpp"
#include "common/first_scene_init.hpp"
#include "core/audio_manager.hpp"
#include "core/data_manager.hpp"
#include "core/game_manager.hpp"
#include "engine/scene/world.hpp"
#include "scenes/internet_checker_builder.hpp"

void BuildFirstScene(engine::World& world) {
  world.CreateObject("FirstSceneInit").AddComponent<Orvik::Common::FirstSceneInit>().nextScene = "MainMenu";
  world.CreateObject("Ads").AddComponent<Orvik::Ads::Bootstrap>();
  world.CreateObject("GameManager").AddComponent<GameManager>();
  world.CreateObject("DataManager").AddComponent<DataManager>();
  world.CreateObject("AudioManager").AddComponent<AudioManager>();
  BuildInternetCheckerCanvas(world);
}
