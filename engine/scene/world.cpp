/*
 * Drives the life cycle of components over the object tree. Enabling a component puts it in
 * running_ and, until its Start has run, in start_queue_; the frame phases walk running_ and call
 * only started components. Destroy merely queues, and FlushDestroys later does the work and closes
 * the gaps that disabling left in running_. Hooks can change the tree while it is being walked, so
 * many loops go by index, hold weak references and check the flags again after a hook.
 */
#include "engine/scene/world.hpp"

#include <exception>

#include "engine/log/log.hpp"
#include "engine/routine/routine_scheduler.hpp"
#include "engine/scene/engine_context.hpp"

namespace engine {

World::World(EngineContext& context) : context_(context) {}

World::~World() { DestroyAll(); }

Log& World::log() const { return context_.log(); }

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *obj;
  ref.parent_ = parent;
  // Under an inactive parent the object starts inactive, so its components wait for
  // OnActiveChanged to get their Awake.
  ref.active_in_hierarchy_ = parent ? parent->active_in_hierarchy_ : true;
  (parent ? parent->children_ : roots_).push_back(std::move(obj));
  return ref;
}

// Builds may nest: an inner one lowers the depth from 2 to 1 and returns its top untouched, and
// only the outermost one runs the hooks.
SceneObject* World::Build(const std::function<SceneObject*()>& build) {
  ++build_depth_;
  SceneObject* top = nullptr;
  try {
    top = build();
  } catch (...) {
    --build_depth_;
    ReportException(nullptr, "building");
    return nullptr;
  }
  --build_depth_;
  if (build_depth_ > 0) return top;
  if (top) {
    // An Awake may destroy the new tree immediately; the weak reference then makes the result null
    // instead of a dangling pointer.
    Ref<SceneObject> keep(top);
    AwakeTree(*top);
    return keep.get();
  }
  // Older roots are walked too, but their components that are already awoken are skipped. The size
  // is read on each turn because an Awake may add roots.
  for (size_t i = 0; i < roots_.size(); ++i) AwakeTree(*roots_[i]);
  return nullptr;
}

void World::AwakeTree(SceneObject& object) {
  if (!object.active_in_hierarchy_ || object.destroyed_) return;
  Ref<SceneObject> self(&object);
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_ || c.awoken_) continue;
    // Set before the call, so that an Awake which switches its object off and on does not run a
    // second time.
    c.awoken_ = true;
    Guard(&c, "Awake", [&] { c.Awake(); });
    // Once the object is gone its component list must not be touched. If it was only deactivated,
    // OnActiveChanged wakes the remaining components later.
    if (!self || !object.active_in_hierarchy_) return;
    if (c.enabled_ && !c.destroyed_ && !c.running_) Enable(c);
  }
  for (size_t i = 0; self && i < object.children_.size(); ++i) AwakeTree(*object.children_[i]);
}

void World::OnComponentAttached(Component& c) {
  // Awake is put off here: AwakeTree runs it at the end of the build, or OnActiveChanged when the
  // object becomes active.
  if (building() || !c.object_->active_in_hierarchy_) return;
  c.awoken_ = true;
  Guard(&c, "Awake", [&] { c.Awake(); });
  if (c.enabled_ && !c.destroyed_ && c.object_->active_in_hierarchy_ && !c.running_) Enable(c);
}

void World::OnActiveChanged(SceneObject& object, bool now_active) {
  if (building()) return;
  if (now_active) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
      Component& c = *object.components_[i];
      if (c.destroyed_) continue;
      if (!c.awoken_) {
        c.awoken_ = true;
        Guard(&c, "Awake", [&] { c.Awake(); });
      }
      if (c.enabled_ && !c.running_ && !c.destroyed_ && object.active_in_hierarchy_) Enable(c);
    }
  } else {
    for (size_t i = 0; i < object.components_.size(); ++i) {
      Component& c = *object.components_[i];
      // Deactivating the object stops routines even of components that are not running;
      // OnEnabledChanged does not stop them itself.
      if (c.routine_count_ > 0) context_.routines().StopAll(c);
      if (c.running_) Disable(c);
    }
  }
}

void World::OnEnabledChanged(Component& c) {
  // Before Awake the new flag has no effect yet; the code that runs Awake reads enabled_ right
  // afterwards.
  if (!c.awoken_) return;
  if (c.enabled_ && c.object_->active_in_hierarchy_ && !c.running_) Enable(c);
  else if (!c.enabled_ && c.running_) Disable(c);
}

void World::Enable(Component& c) {
  c.running_ = true;
  c.running_slot_ = static_cast<uint32_t>(running_.size());
  running_.push_back(&c);
  // Disabling and enabling again before RunStarts does not queue a second Start. If RunStarts met
  // the component while disabled, it cleared start_queued_, so this queues it anew.
  if (!c.started_ && !c.start_queued_) {
    c.start_queued_ = true;
    start_queue_.emplace_back(&c);
  }
  Guard(&c, "OnEnable", [&] { c.OnEnable(); });
}

void World::Disable(Component& c) {
  c.running_ = false;
  if (c.running_slot_ < running_.size() && running_[c.running_slot_] == &c) {
    // A hole instead of an erase keeps the other components' slots valid and lets a phase that is
    // walking the list go on by index.
    running_[c.running_slot_] = nullptr;
    ++running_holes_;
  }
  Guard(&c, "OnDisable", [&] { c.OnDisable(); });
}

void World::Destroy(SceneObject* object) {
  if (!object || object->destroyed_ || object->destroy_queued_) return;
  // Repeated calls in one frame leave a single queue entry.
  object->destroy_queued_ = true;
  destroy_queue_.push_back({Ref<SceneObject>(object), {}});
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_ || component->destroy_queued_) return;
  component->destroy_queued_ = true;
  destroy_queue_.push_back({{}, Ref<Component>(component)});
}

void World::DestroyImmediate(SceneObject* object) {
  if (object) DestroyObjectNow(*object);
}
void World::DestroyImmediate(Component* component) {
  if (component) DestroyComponentNow(*component);
}

void World::FlushDestroys() {
  // Destroy hooks may queue more; they are carried out in this same pass.
  for (size_t i = 0; i < destroy_queue_.size(); ++i) {
    // A copy, because a destroy hook may queue more and make the vector move its elements.
    auto pending = destroy_queue_[i];
    if (auto* o = pending.object.get()) DestroyObjectNow(*o);
    else if (auto* c = pending.component.get()) DestroyComponentNow(*c);
  }
  destroy_queue_.clear();
  CompactRunning();
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  // Set before any hook, so a hook that destroys this component again returns at once.
  c.destroyed_ = true;
  if (c.routine_count_ > 0) context_.routines().StopAll(c);
  if (c.running_) Disable(c);
  if (c.awoken_) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
  // Weak references are emptied only after OnDestroy, so the hooks can still reach the component
  // through them.
  c.MarkDead();
  auto& list = c.object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &c) {
      // Taken out of the list before it is freed, so the destructor runs when the list no longer
      // holds the entry.
      auto doomed = std::move(*it);
      list.erase(it);
      break;
    }
}

namespace {
// Lists parents before their children, which is also the order in which the destroy hooks run.
void Collect(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (size_t i = 0; i < o.childCount(); ++i) Collect(*o.child(i), out);
}
}  // namespace

// Works in passes over the whole subtree: mark the objects, disable the components, run OnDestroy,
// empty the weak references, then detach. Each OnDestroy thus runs after the whole tree has had
// its OnDisable.
void World::DestroyObjectNow(SceneObject& o) {
  if (o.destroyed_) return;
  std::vector<SceneObject*> tree;
  Collect(o, tree);
  // Weak, since a hook may destroy one of these components itself; its entry then reads as empty
  // and is skipped.
  std::vector<Ref<Component>> comps;
  for (auto* t : tree) {
    t->destroyed_ = true;
    for (auto& c : t->components_) comps.emplace_back(c.get());
  }
  for (auto& r : comps)
    if (auto* c = r.get()) {
      if (c->routine_count_ > 0) context_.routines().StopAll(*c);
      if (c->running_) Disable(*c);
    }
  for (auto& r : comps)
    if (auto* c = r.get(); c && !c->destroyed_) {
      c->destroyed_ = true;
      if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    }
  for (auto& r : comps)
    if (auto* c = r.get()) c->MarkDead();
  for (auto* t : tree) t->MarkDead();
  auto doomed = o.DetachFromParent();
}

void World::DestroySceneObjects() {
  // Gathered first, because destroying a root changes roots_ and a hook may destroy another root
  // in the list.
  std::vector<Ref<SceneObject>> doomed;
  for (auto& r : roots_)
    if (!r->persistent_) doomed.emplace_back(r.get());
  for (auto& d : doomed)
    if (auto* o = d.get()) DestroyObjectNow(*o);
  CompactRunning();
}

// The loop ends because DestroyObjectNow takes each root out of roots_; roots that hooks create
// meanwhile are destroyed by it too.
void World::DestroyAll() {
  while (!roots_.empty()) DestroyObjectNow(*roots_.back());
  running_.clear();
  running_holes_ = 0;
  start_queue_.clear();
  destroy_queue_.clear();
}

void World::CompactRunning() {
  if (running_holes_ == 0) return;
  size_t w = 0;
  for (size_t r = 0; r < running_.size(); ++r)
    if (running_[r]) {
      // Order is kept and slots follow: A, hole, C becomes A, C, and C's slot goes from 2 to 1.
      running_[r]->running_slot_ = static_cast<uint32_t>(w);
      running_[w++] = running_[r];
    }
  running_.resize(w);
  running_holes_ = 0;
}

SceneObject* World::FindPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name_ != first || r->destroyed_) continue;
    if (slash == std::string_view::npos) return r.get();
    // Roots may share a name, so a miss below this one moves on to the next. "Root/Child" looks
    // for "Child" here.
    if (auto* found = r->FindPath(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void World::RunStarts() {
  std::vector<Ref<Component>> batch;
  // Components enabled by a Start land in the emptied queue and wait for the next call.
  batch.swap(start_queue_);
  for (auto& r : batch) {
    Component* c = r.get();
    if (!c || c->destroyed_) continue;
    c->start_queued_ = false;
    if (c->running_ && !c->started_) {
      c->started_ = true;
      Guard(c, "Start", [&] { c->Start(); });
    }
  }
}

// The three per-frame phases walk the running list by index: components enabled during
// the phase are appended (and wait for their Start); disabled ones leave a hole. One try
// block spans the loop, so the common path pays nothing per component.
template <class Hook>
void World::RunPhase(const char* what, Hook hook) {
  // Fixed for the whole phase, while running_[i] is read afresh because appending may move the
  // list.
  const size_t n = running_.size();
  size_t i = 0;
  Component* current = nullptr;
  while (i < n) {
    try {
      for (; i < n; ++i) {
        current = running_[i];
        if (current && current->started_) hook(current);
      }
    } catch (...) {
      Ref<Component> who(current);
      ReportException(who.get(), what);
      // Steps past the component that threw: after a throw at index 2 the loop resumes at 3.
      ++i;
    }
  }
}

void World::RunFixedUpdates() {
  RunPhase("FixedUpdate", [](Component* c) { c->FixedUpdate(); });
}
void World::RunUpdates() {
  RunPhase("Update", [](Component* c) { c->Update(); });
}
void World::RunLateUpdates() {
  RunPhase("LateUpdate", [](Component* c) { c->LateUpdate(); });
}

void World::BroadcastPause(bool paused) {
  std::vector<Component*> all;
  // Inactive objects are included, so disabled components hear of the pause too, provided they
  // have had their Awake.
  for (auto& r : roots_) r->GetComponentsInChildren<Component>(all, true);
  std::vector<Ref<Component>> refs(all.begin(), all.end());
  for (auto& r : refs)
    if (auto* c = r.get(); c && c->awoken_) Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void World::BroadcastQuit() {
  std::vector<Component*> all;
  for (auto& r : roots_) r->GetComponentsInChildren<Component>(all, true);
  std::vector<Ref<Component>> refs(all.begin(), all.end());
  for (auto& r : refs)
    if (auto* c = r.get(); c && c->awoken_) Guard(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

// Call it only while an exception is being handled: the bare throw raises the current one again to
// find its type, and without one the program terminates.
void World::ReportException(const Component* who, const char* what) {
  std::string where = who ? who->DebugName() : std::string("engine");
  try {
    throw;
  } catch (const std::exception& e) {
    log().Error(where + " threw in " + what + ": " + e.what());
  } catch (...) {
    log().Error(where + " threw in " + what + ": unknown exception");
  }
}

}  // namespace engine
