#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"

namespace Orvik::Common {

// Clones of one template object (a template of the app's registry), reused instead of
// destroyed. Objects are held weakly: one destroyed elsewhere simply drops out of the lists.
// Activation, position and parent of a handed-out object are the caller's.
class ObjectPool {
 public:
  // Clones of `templateName` are made under `spawner`.
  ObjectPool(std::string templateName, engine::SceneObject& spawner);

  // Called with each object given back through RemoveObj.
  std::function<void(engine::SceneObject&)> OnObjRemoved;

  // The first available object (cloned when none is), moved to the end of the current list;
  // null when the template cannot be cloned (logged) or the spawner is gone.
  engine::SceneObject* GetObjInPool();
  // Clones the template under the spawner into the available list; null when it cannot.
  engine::SceneObject* InitantiateObj();
  // Gives a current object back: to the available list and under the spawner (keeping its
  // world position), then OnObjRemoved. An object that is not current is ignored.
  void RemoveObj(engine::SceneObject& obj);
  // Gives back every current object, in the order they were handed out.
  void RemoveAllCurrentObj();
  // Destroys every available object, first to last; current ones stay.
  void DestroyListAvailable();

  const std::vector<engine::Ref<engine::SceneObject>>& ListCurrent();
  const std::vector<engine::Ref<engine::SceneObject>>& ListAvailable();

 private:
  void Prune();

  std::string template_name_;
  engine::Ref<engine::SceneObject> spawner_;
  std::vector<engine::Ref<engine::SceneObject>> current_;
  std::vector<engine::Ref<engine::SceneObject>> available_;
};

}  // namespace Orvik::Common
