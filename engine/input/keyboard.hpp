#pragma once
#include <initializer_list>
#include <map>
#include <set>
#include <vector>

namespace engine {

// The keys the engine tells apart. Backends fold the left and right modifier keys into one
// and drop every key not listed; letters are named by what the layout prints on them.
enum class Key { Escape, F4, F11, Q, Control, Alt, Shift };

// Key presses, queued by the backend between frames and carried out by Dispatch (with the
// pointer events, phase 3 of the frame), so a frame sees one consistent state.
class Keyboard {
 public:
  void KeyDown(Key key);
  void KeyUp(Key key);
  // Lets go of every key, now and of any still queued: a window that loses the focus never
  // hears the releases that happen elsewhere.
  void ReleaseAll();
  void Dispatch();

  // Whether the key is down (after the last Dispatch).
  bool held(Key key) const { return held_.count(key) > 0; }
  // Whether the key went down in the last Dispatch (also when it came up again in it).
  bool pressed(Key key) const { return pressed_.count(key) > 0; }
  // Whether the key went down in the last Dispatch while every one of `with` was held: a
  // chord typed faster than a frame still counts.
  bool pressedWith(Key key, std::initializer_list<Key> with) const;

 private:
  struct Queued {
    Key key;
    bool down;
  };
  std::vector<Queued> queue_;
  std::set<Key> held_;
  std::map<Key, std::set<Key>> pressed_;  // each key pressed, with the keys held as it went down
};

}  // namespace engine
