#pragma once
#include <coroutine>
#include <functional>

#include "engine/routine/routine.hpp"

namespace engine {

class Component;
class RoutineScheduler;

// Book-keeping of one started routine (its top frame and what it waits for).
struct RoutineState {
  RoutineScheduler* scheduler = nullptr;
  Component* host = nullptr;
  Routine top;
  std::coroutine_handle<> current;  // the innermost suspended frame
  WaitKind wait = WaitKind::None;
  double wait_start = 0;
  double wait_length = 0;
  long long wait_frame = 0;
  std::function<bool()> condition;
  bool running = false;   // inside resume right now
  bool finished = false;  // ended or stopped; frame released
  bool stop_requested = false;
};

}  // namespace engine
