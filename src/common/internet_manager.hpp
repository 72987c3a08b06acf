#pragma once
#include <functional>

#include "engine/routine/routine.hpp"

namespace engine {
class Component;
}

namespace Orvik::Common {

// Whether the device has a network route, and waits for one. Reachability is the linked
// app's host's (AppLink); with no app linked the device counts as offline. Main thread only.
class InternetManager {
 public:
  // True when the host reports any route (carrier data or local network); it says nothing
  // of whether a server answers.
  static bool IsInternetAvailable();

  // Starts IEWaitInternet(callback) on `host` and returns at once. The wait ends with its
  // host (destroyed or deactivated), and its callback then never runs. Each call waits on
  // its own: waits started while offline all call back in the frame the route returns.
  static void WaitInternet(engine::Component* host, std::function<void()> callback);

  // Tests IsInternetAvailable once per frame from the next frame on, calls `callback` (when
  // set) once in the first frame it holds, and ends. No time-out.
  static engine::Routine IEWaitInternet(std::function<void()> callback);
};

}  // namespace Orvik::Common
