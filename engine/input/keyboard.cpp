#include "engine/input/keyboard.hpp"

namespace engine {

void Keyboard::KeyDown(Key key) { queue_.push_back({key, true}); }
void Keyboard::KeyUp(Key key) { queue_.push_back({key, false}); }

void Keyboard::ReleaseAll() {
  queue_.clear();
  held_.clear();
  pressed_.clear();
}

void Keyboard::Dispatch() {
  pressed_.clear();
  for (const Queued& e : queue_) {
    if (e.down) {
      held_.insert(e.key);
      pressed_.insert(e.key);
    } else {
      held_.erase(e.key);
    }
  }
  queue_.clear();
}

}  // namespace engine
