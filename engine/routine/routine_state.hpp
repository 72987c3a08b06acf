#pragma once
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/routine/routine.hpp"

namespace engine {

class Component;
class RoutineScheduler;

// The cold half of a started routine: who hosts it and the frame it owns. Handles point
// here; the scheduler's hot data (what it waits for) sits in its own compact slot list.
struct RoutineState {
  Component* host = nullptr;
  Routine top;
  size_t slot = 0;  // index in the scheduler's slot list while not finished
  bool finished = false;
  bool stop_requested = false;
  std::function<bool()> condition;  // only for condition waits
};

}  // namespace engine
