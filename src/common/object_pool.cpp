/*
 * Moves clones between two lists of weak references. GetObjInPool takes from the front of the
 * available list, cloning first when it is empty, and RemoveObj appends to that list, so objects
 * are reused in the order they came back. InitantiateObj can also be called ahead of need to fill
 * the pool.
 */
#include "common/object_pool.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/template_registry.hpp"
#include "engine/scene/world.hpp"

namespace Orvik::Common {

ObjectPool::ObjectPool(std::string templateName, engine::SceneObject& spawner)
    : template_name_(std::move(templateName)), spawner_(&spawner) {}

void ObjectPool::Prune() {
  auto dead = [](const engine::Ref<engine::SceneObject>& r) { return !r; };
  current_.erase(std::remove_if(current_.begin(), current_.end(), dead), current_.end());
  available_.erase(std::remove_if(available_.begin(), available_.end(), dead), available_.end());
}

engine::SceneObject* ObjectPool::InitantiateObj() {
  engine::SceneObject* spawner = spawner_.get();
  if (!spawner) return nullptr;
  engine::SceneObject* clone = spawner->context().templates().Instantiate(template_name_, spawner);
  if (!clone) {
    spawner->context().log().Error("ObjectPool: no template \"" + template_name_ + "\" to clone");
    return nullptr;
  }
  available_.emplace_back(clone);
  return clone;
}

engine::SceneObject* ObjectPool::GetObjInPool() {
  // Pruning first means that a list of dead references counts as empty and that front() below is a
  // live object.
  Prune();
  if (available_.empty() && !InitantiateObj()) return nullptr;
  engine::SceneObject* obj = available_.front().get();
  available_.erase(available_.begin());
  current_.emplace_back(obj);
  return obj;
}

void ObjectPool::RemoveObj(engine::SceneObject& obj) {
  auto it = std::find(current_.begin(), current_.end(), &obj);
  if (it == current_.end()) return;
  current_.erase(it);
  available_.emplace_back(&obj);
  if (auto* spawner = spawner_.get()) obj.SetParent(spawner, true);
  // The object is already available here, so a callback that calls GetObjInPool may be handed this
  // same one.
  if (OnObjRemoved) OnObjRemoved(obj);
}

void ObjectPool::RemoveAllCurrentObj() {
  Prune();
  while (!current_.empty()) {
    // The front is read anew each time because OnObjRemoved may change the list or destroy
    // objects. A callback that takes an object on every call would keep this loop from ending.
    engine::SceneObject* first = current_.front().get();
    if (!first) {
      current_.erase(current_.begin());
      continue;
    }
    RemoveObj(*first);
  }
}

void ObjectPool::DestroyListAvailable() {
  for (auto& r : available_)
    if (auto* obj = r.get()) obj->world().Destroy(obj);
  available_.clear();
}

const std::vector<engine::Ref<engine::SceneObject>>& ObjectPool::ListCurrent() {
  Prune();
  return current_;
}

const std::vector<engine::Ref<engine::SceneObject>>& ObjectPool::ListAvailable() {
  Prune();
  return available_;
}

}  // namespace Orvik::Common
