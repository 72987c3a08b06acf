/*
 * Replays the queued key events in order on each Dispatch, updating the held set and rebuilding
 * the map of presses that the queries read until the next one.
 */
#include "engine/input/keyboard.hpp"

namespace engine {

void Keyboard::KeyDown(Key key) { queue_.push_back({key, true}); }
void Keyboard::KeyUp(Key key) { queue_.push_back({key, false}); }

void Keyboard::ReleaseAll() {
  queue_.clear();
  held_.clear();
  pressed_.clear();
}

bool Keyboard::pressedWith(Key key, std::initializer_list<Key> with) const {
  auto it = pressed_.find(key);
  if (it == pressed_.end()) return false;
  for (Key k : with)
    if (!it->second.count(k)) return false;
  return true;
}

void Keyboard::Dispatch() {
  pressed_.clear();
  for (const Queued& e : queue_) {
    if (e.down) {
      // Copied before the insert, so Control then Q in one batch records Q with {Control}.
      pressed_[e.key] = held_;
      held_.insert(e.key);
    } else {
      held_.erase(e.key);
    }
  }
  queue_.clear();
}

}  // namespace engine
