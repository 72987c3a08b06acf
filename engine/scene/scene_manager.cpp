/*
 * Queues scene loads by registered name and carries them out in request order, each one clearing
 * the old scene before building the next.
 */
#include "engine/scene/scene_manager.hpp"

#include "engine/log/log.hpp"
#include "engine/scene/world.hpp"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    log_.Error("Scene '" + name + "' couldn't be loaded because it is not registered");
    return false;
  }
  pending_.push_back(name);
  return true;
}

void SceneManager::CarryOutPendingLoads() {
  while (!pending_.empty()) {
    // Taken off the queue before anything is destroyed or built, so a load requested meanwhile
    // joins the end and runs in this same loop.
    std::string name = std::move(pending_.front());
    pending_.pop_front();
    world_.DestroySceneObjects();
    active_ = name;
    auto& builder = builders_.at(name);
    world_.Build([&]() -> SceneObject* {
      builder(world_);
      return nullptr;
    });
  }
}

}  // namespace engine
