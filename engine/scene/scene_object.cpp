/*
 * Implements the scene tree: each parent owns its children, the world owns the roots, and parent_
 * is a plain back pointer. Moving an object transfers its unique_ptr between those lists. The
 * cached active_in_hierarchy_ flag is pushed down the tree on activation and reparenting, and the
 * world is told of each change.
 */
#include "engine/scene/scene_object.hpp"

#include <algorithm>

#include "engine/scene/world.hpp"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Done here because the base destructor would clear the flag only after the members are gone.
  MarkDead();
  // Children and components go with their owner; their lives end first so nothing reads them.
  components_.clear();
  children_.clear();
}

EngineContext& SceneObject::context() const { return world_.context(); }

void SceneObject::SetActive(bool active) {
  if (active == active_self_) return;
  active_self_ = active;
  bool parent_active = parent_ ? parent_->active_in_hierarchy_ : true;
  UpdateActiveInHierarchy(parent_active);
}

void SceneObject::UpdateActiveInHierarchy(bool parent_active) {
  bool now = parent_active && active_self_;
  // Children derive their state from this flag, so when it doesn't change the whole subtree can be
  // skipped.
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  if (destroyed_) return;
  world_.OnActiveChanged(*this, now);
  // Size and flag are read afresh on each pass, so a child added or a flag flipped during the loop
  // is taken into account.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(active_in_hierarchy_);
}

RectTransform& SceneObject::AddRectTransform() {
  if (!rect_) {
    Vec3 p = transform_.position_;
    rect_ = std::make_unique<RectTransform>(*this);
    // The object keeps its x and y as the anchored position. Later calls return the existing
    // rectangle untouched.
    rect_->SetAnchoredPosition(p.xy());
  }
  return *rect_;
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_.roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : world_.roots_;
  int from = siblingIndex();
  if (from < 0) return;
  // Clamping lets SetAsLastSibling pass a huge index: with four siblings it becomes 3. The index
  // counts positions after removal, so moving A to 2 in A B C D gives B C A D.
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto self = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
  auto& list = parent_ ? parent_->children_ : world_.roots_;
  // From the back: tear-downs destroy the newest objects first.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->get() == this) {
      auto self = std::move(*it);
      // A reverse iterator's base is one element further on, so stepping once more before base()
      // lands on the element just moved from.
      list.erase(std::next(it).base());
      return self;
    }
  return nullptr;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (auto* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
  // Refusing its own descendants as parent keeps the tree free of cycles, which would make root()
  // and Path() run forever.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
  // World values depend on the current parent, so they are read before detaching.
  Vec3 world_pos = transform_.position();
  Vec3 world_rot = transform_.eulerAngles();
  Vec3 world_scale = transform_.lossyScale();
  auto self = DetachFromParent();
  if (!self) return;
  parent_ = parent;
  (parent ? parent->children_ : world_.roots_).push_back(std::move(self));
  // Only roots can be persistent, so gaining a parent drops the mark.
  if (parent) persistent_ = false;
  if (keepWorldPosition) {
    transform_.SetPosition(world_pos);
    transform_.SetEulerAngles(world_rot);
    Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3::One();
    // World scale 6 under a parent scale of 2 gives local 3. A zero parent scale keeps the world
    // value instead of dividing by zero.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    transform_.SetLocalScale({div(world_scale.x, ps.x), div(world_scale.y, ps.y), div(world_scale.z, ps.z)});
  }
  // Comes last, so the world hears of an activity change when parent and transform are already in
  // place.
  UpdateActiveInHierarchy(parent ? parent->active_in_hierarchy_ : true);
}

SceneObject& SceneObject::CreateChild(std::string name) { return world_.CreateObject(std::move(name), this); }

void SceneObject::MarkPersistent() {
  if (parent_) SetParent(nullptr, true);
  persistent_ = true;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  // Must be set before the world is told, since the component reaches its object, world and
  // systems through it.
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  world_.OnComponentAttached(ref);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (auto& ch : children_) {
    // Skips the destroyed child's descendants too.
    if (ch->destroyed_) continue;
    if (ch->name_ == name) return ch.get();
    if (auto* found = ch->FindChild(name)) return found;
  }
  return nullptr;
}

SceneObject* SceneObject::FindPath(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    // Without a slash the rest of the path is the part. Only the first live child of that name is
    // followed, with no return to a later namesake; an empty path yields this object.
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& ch : at->children_)
      if (ch->name_ == part && !ch->destroyed_) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

}  // namespace engine
