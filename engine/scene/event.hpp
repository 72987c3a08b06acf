#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/object.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

// A multicast callback list. Handlers run synchronously in the order they were added;
// adding one twice runs it twice; Remove takes away one occurrence (the last added) and
// ignores an absent handler. A raise iterates a snapshot, so handlers that add or remove
// handlers do not disturb the raise under way.
//
// Handlers added as (owner, member function) can be removed the same way; free callables
// are removed through the id Add returns.
template <class... Args>
class Event {
 public:
  using Id = unsigned long long;

  // An owner that is an engine object (a component) is held weakly: once it is destroyed its
  // handlers are skipped, even by a raise already under way.
  template <class C, class M>
  Id Add(C* owner, M C::*method) {
    Key key = MakeKey(owner, method);
    if constexpr (std::is_base_of_v<Object, C>) {
      return Insert(key, [ref = Ref<C>(owner), method](Args... args) {
        if (C* o = ref.get()) (o->*method)(std::forward<Args>(args)...);
      });
    } else {
      return Insert(key, [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); });
    }
  }
  template <class C, class M>
  void Remove(C* owner, M C::*method) {
    EraseLast(MakeKey(owner, method));
  }

  Id Add(std::function<void(Args...)> fn) { return Insert(Key{}, std::move(fn)); }
  void Remove(Id id) {
    auto list = Writable();
    for (size_t i = list->size(); i-- > 0;)
      if ((*list)[i].id == id) {
        list->erase(list->begin() + static_cast<long>(i));
        return;
      }
  }

  void Raise(Args... args) const {
    if (!handlers_ || handlers_->empty()) return;
    auto snapshot = handlers_;  // keeps this raise's list alive while handlers change the event
    for (const auto& h : *snapshot) h.fn(args...);
  }
  void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

  size_t size() const { return handlers_ ? handlers_->size() : 0; }
  bool empty() const { return size() == 0; }
  void Clear() { handlers_.reset(); }

 private:
  struct Key {
    const void* owner = nullptr;
    unsigned char method[2 * sizeof(void*)] = {};
    bool operator==(const Key& o) const { return owner == o.owner && std::memcmp(method, o.method, sizeof method) == 0; }
  };
  struct Handler {
    Id id;
    Key key;
    std::function<void(Args...)> fn;
  };

  template <class C, class M>
  static Key MakeKey(C* owner, M C::*method) {
    static_assert(sizeof(method) <= sizeof(Key::method), "member pointer too large");
    Key k;
    k.owner = owner;
    std::memcpy(k.method, &method, sizeof(method));
    return k;
  }

  Id Insert(const Key& key, std::function<void(Args...)> fn) {
    Id id = ++next_id_;
    Writable()->push_back(Handler{id, key, std::move(fn)});
    return id;
  }
  void EraseLast(const Key& key) {
    if (!handlers_) return;
    auto list = Writable();
    for (size_t i = list->size(); i-- > 0;)
      if ((*list)[i].key.owner && (*list)[i].key == key) {
        list->erase(list->begin() + static_cast<long>(i));
        return;
      }
  }
  // Copy on write: a raise in progress keeps its own snapshot.
  std::vector<Handler>* Writable() {
    if (!handlers_) handlers_ = std::make_shared<std::vector<Handler>>();
    else if (handlers_.use_count() > 1) handlers_ = std::make_shared<std::vector<Handler>>(*handlers_);
    return handlers_.get();
  }

  std::shared_ptr<std::vector<Handler>> handlers_;
  Id next_id_ = 0;
};

}  // namespace engine
