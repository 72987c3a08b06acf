/*
 * Clones a named template by running its builder inside World::Build, which logs a throwing
 * builder and returns null.
 */
#include "engine/scene/template_registry.hpp"

#include "engine/scene/world.hpp"

namespace engine {

SceneObject* TemplateRegistry::Instantiate(const std::string& name, SceneObject* parent) {
  auto it = builders_.find(name);
  if (it == builders_.end()) return nullptr;
  return world_.Build([&]() -> SceneObject* { return &it->second(world_, parent); });
}

}  // namespace engine
