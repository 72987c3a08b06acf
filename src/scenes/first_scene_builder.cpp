#include "scenes/first_scene_builder.hpp"

#include "core/audio_manager.hpp"
#include "core/data_manager.hpp"
#include "core/game_manager.hpp"
#include "engine/scene/world.hpp"
#include "flow/first_scene.hpp"
#include "scenes/internet_checker_builder.hpp"

void BuildFirstScene(engine::World& world) {
  world.CreateObject("GameManager").AddComponent<GameManager>();
  world.CreateObject("DataManager").AddComponent<DataManager>();
  world.CreateObject("AudioManager").AddComponent<AudioManager>();
  BuildInternetCheckerCanvas(world);
  world.CreateObject("FirstScene").AddComponent<FirstScene>();
}
