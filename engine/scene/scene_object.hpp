#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

class World;

// A node of the scene: a name, an active flag, a transform, children and components.
// Objects are created through World::CreateObject or CreateChild and destroyed through
// World::Destroy (deferred to the end of the frame) or World::DestroyImmediate.
class SceneObject final : public Object {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  World& world() const { return world_; }
  EngineContext& context() const;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Own flag, and whether this object and all its ancestors are active.
  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  // The rectangle transform of a UI object, or null.
  RectTransform* rectTransform() const { return rect_.get(); }
  RectTransform& AddRectTransform();

  SceneObject* parent() const { return parent_; }
  SceneObject* root();
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t index) const { return children_[index].get(); }
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // Moves under `parent` (null: to the root). keepWorldPosition keeps the world position,
  // rotation and scale; otherwise the local values are kept.
  void SetParent(SceneObject* parent, bool keepWorldPosition = true);
  SceneObject& CreateChild(std::string name);
  bool IsChildOf(const SceneObject& ancestor) const;

  // A root object marked persistent survives scene loads (marking a child moves it to the root).
  void MarkPersistent();
  bool persistent() const { return persistent_; }
  bool pendingDestroy() const { return destroy_queued_; }

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // This object, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !active_in_hierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !active_in_hierarchy_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  // This object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The first descendant with this name, depth first in hierarchy order, inactive ones included.
  SceneObject* FindChild(std::string_view name) const;
  // Descendant by a path of names joined by '/', from this object's children down.
  SceneObject* FindPath(std::string_view path) const;
  // Names from the root down, joined by '/'.
  std::string Path() const;

 private:
  friend class World;
  friend class Component;

  void Attach(std::unique_ptr<Component> c);
  void UpdateActiveInHierarchy(bool parent_active);
  std::unique_ptr<SceneObject> DetachFromParent();

  World& world_;
  std::string name_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool persistent_ = false;
  bool destroy_queued_ = false;
  bool destroyed_ = false;
  SceneObject* parent_ = nullptr;
  Transform transform_{*this};
  std::unique_ptr<RectTransform> rect_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
