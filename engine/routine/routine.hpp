#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct RoutineState;
class RoutineScheduler;

// A frame routine: a C++20 coroutine the engine resumes once per frame, hosted by a
// component (Component::StartRoutine). Its body co_awaits the waits below or another
// Routine (which then runs nested, its first step at once). An exception escaping the body
// ends the routine and is logged.
//
// Every awaitable is made by a function (Seconds(0.5)), never written as a braced
// aggregate: g++ 12 destroys such temporaries twice.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // Stored, never rethrown from here (g++ 12 frees the frame twice otherwise).
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }

  // Awaiting a routine runs it nested and resumes the caller when it ends.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
  }

 private:
  Handle h_;
};

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Frames, Condition, EndOfFrame };

// A wait: suspends the routine until the scheduler finds its condition met.
class Wait {
 public:
  Wait(WaitKind kind, double amount) : kind_(kind), amount_(amount) {}

  bool await_ready() const noexcept { return kind_ == WaitKind::Frames && amount_ <= 0; }
  // Defined in routine_scheduler.hpp, which component.hpp brings in.
  inline void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}

 private:
  WaitKind kind_;
  double amount_ = 0;
};

// A wait that carries nothing (the next frame, this frame's end), so a routine's frame keeps
// no kind or length for it; it converts to a Wait where waits of several kinds are mixed.
template <WaitKind K>
class FrameWait {
 public:
  bool await_ready() const noexcept { return false; }
  inline void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
  operator Wait() const { return Wait(K, 0); }
};

// A wait for a condition, kept apart so the plain waits carry no callable.
class ConditionWait {
 public:
  explicit ConditionWait(std::function<bool()> condition) : condition_(std::move(condition)) {}

  bool await_ready() const noexcept { return false; }
  inline void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}

 private:
  std::function<bool()> condition_;
};

// Seconds of game time (scaled; frozen at time scale 0). Resumes on the first frame at
// which that much time has passed since the wait began; never in the frame it began.
inline Wait Seconds(double s) { return Wait(WaitKind::GameSeconds, s); }
// Seconds of real time, whatever the time scale.
inline Wait RealSeconds(double s) { return Wait(WaitKind::RealSeconds, s); }
// The next frame's routine phase.
inline FrameWait<WaitKind::NextFrame> NextFrame() { return FrameWait<WaitKind::NextFrame>(); }
// This frame's end, after drawing.
inline FrameWait<WaitKind::EndOfFrame> EndOfFrame() { return FrameWait<WaitKind::EndOfFrame>(); }
// n frames later (n <= 0 does not suspend).
inline Wait Frames(int n) { return Wait(WaitKind::Frames, n); }
// Tested once per frame from the next frame on; resumes when it holds.
inline ConditionWait Until(std::function<bool()> condition) { return ConditionWait(std::move(condition)); }
inline ConditionWait While(std::function<bool()> condition) {
  return ConditionWait([c = std::move(condition)] { return !c(); });
}

// A weak handle of a started routine; an empty one is valid and stopping it does nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const;
  explicit operator bool() const { return running(); }
  const std::weak_ptr<RoutineState>& state() const { return state_; }

 private:
  std::weak_ptr<RoutineState> state_;
};

}  // namespace engine
