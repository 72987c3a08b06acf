#pragma once
#include <deque>
#include <functional>
#include <mutex>

#include "engine/scene/component.hpp"

namespace Orvik::Ads {

// Base of the ad layer's long-lived managers: hands callbacks over to the main loop, and
// runs callbacks after a delay of real time. Not usable on its own (derive from it).
class SafeCallBack : public engine::Component {
 public:
  // Ignores a null callback. A delay of exactly 0 queues the callback (SafeCallback), so it
  // never runs inside this call, and is then safe from any thread. Any other delay, negative
  // too, starts a frame routine on this component (main thread only) that waits that many
  // seconds of real time, whatever the time scale, and calls the callback directly. The wait
  // ends unanswered when this component is destroyed or its object deactivated.
  void DelayCallback(float delayTime, std::function<void()> callback);

  // Drains the queue (RunSafeCallbacks). A subclass that has its own Update calls this one.
  void Update() override;

 protected:
  SafeCallBack() = default;

  // From any thread: appends the callback (null ones are ignored) and returns at once; it
  // runs on the main thread in the next drain. What is still queued when this component is
  // destroyed is dropped; callers on other threads must not outlive it.
  void SafeCallback(std::function<void()> callback);

  // Runs every queued callback in order, also those queued while it runs (by a callback or
  // by another thread), until the queue is empty. The lock is held only to take one out,
  // never while a callback runs. A callback that throws ends the drain there: the exception
  // goes on to the frame loop, which logs it, and the callbacks behind it run next frame.
  void RunSafeCallbacks();

 private:
  std::mutex safeCallbackLock_;
  std::deque<std::function<void()>> safeCallback;
};

}  // namespace Orvik::Ads
