/*
 * Passes callbacks to the main loop through a locked queue that Update drains, and runs delayed
 * ones from a frame routine. SafeCallback adds at the back and RunSafeCallbacks takes from the
 * front, which keeps their order.
 */
#include "ads/safe_call_back.hpp"

#include "engine/scene/ref.hpp"

namespace Orvik::Ads {

namespace {
engine::Routine CallAfterRealSeconds(float delayTime, std::function<void()> callback) {
  co_await engine::RealSeconds(delayTime);
  callback();
}
}  // namespace

void SafeCallBack::DelayCallback(float delayTime, std::function<void()> callback) {
  if (!callback) return;
  if (delayTime == 0) {
    SafeCallback(std::move(callback));
    return;
  }
  StartRoutine(CallAfterRealSeconds(delayTime, std::move(callback)));
}

void SafeCallBack::Update() { RunSafeCallbacks(); }

void SafeCallBack::SafeCallback(std::function<void()> callback) {
  if (!callback) return;
  std::lock_guard lock(safeCallbackLock_);
  safeCallback.push_back(std::move(callback));
}

void SafeCallBack::RunSafeCallbacks() {
  engine::Ref<SafeCallBack> self;  // a callback may destroy this component at once
  for (;;) {
    std::function<void()> next;
    {
      std::lock_guard lock(safeCallbackLock_);
      if (safeCallback.empty()) return;
      next = std::move(safeCallback.front());
      safeCallback.pop_front();
    }
    // Taken only once there is something to run, so an idle frame makes no reference.
    if (!self) self = this;
    if (next) next();
    // Once the component is gone, so are its queue and lock, and another turn of the loop would
    // touch freed memory.
    if (!self) return;
  }
}

}  // namespace Orvik::Ads
