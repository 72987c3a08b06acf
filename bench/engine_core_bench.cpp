// Per-frame hooks, routine resumption and event raising against their bare limits.
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "bench_report.hpp"
#include "engine/scene/event.hpp"
#include "engine/testing/test_app.hpp"

namespace {

// Shared by the engine loops and their bare counterparts for updates and coroutines, so both sides
// of a ratio do the same number of calls per iteration.
constexpr int kCount = 10000;

// Both counters keep their Update out of line, so each loop really makes its calls
// (otherwise the compiler turns the bare loop into inlined increments).
struct Counter : engine::Component {
  long long n = 0;
  [[gnu::noinline]] void Update() override { ++n; }
};

// The bare limit: a loop of virtual calls over separately allocated objects.
struct Plain {
  virtual ~Plain() = default;
  virtual void Update() = 0;
};
struct PlainCounter : Plain {
  long long n = 0;
  [[gnu::noinline]] void Update() override { ++n; }
};

void BM_ComponentUpdates(benchmark::State& state) {
  engine::TestApp t;
  for (int i = 0; i < kCount; ++i) t.world().CreateObject("o").AddComponent<Counter>();
  // Stepped before timing starts, so that first-frame work for the new components stays out of the
  // measurement. The loop then times the update pass alone, not a whole frame.
  t.Step();
  for (auto _ : state) t.world().RunUpdates();
}
BENCHMARK(BM_ComponentUpdates);

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> objects;
  for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<PlainCounter>());
  for (auto _ : state)
    for (auto& o : objects) o->Update();
  benchmark::DoNotOptimize(objects.data());
}
BENCHMARK(BM_PlainVirtualLoop);

struct Host : engine::Component {};

// The coroutine keeps n as a reference, so the counter must outlive every resumption.
engine::Routine Forever(long long& n) {
  for (;;) {
    co_await engine::NextFrame();
    ++n;
  }
}

void BM_RoutineResume(benchmark::State& state) {
  engine::TestApp t;
  auto& host = t.world().CreateObject("h").AddComponent<Host>();
  long long n = 0;
  for (int i = 0; i < kCount; ++i) host.StartRoutine(Forever(n));
  engine::Time& time = t.app().time();
  // Only the clock and the scheduler run here. Going through a whole frame would add input,
  // updates and tweens to the cost being compared.
  for (auto _ : state) {
    time.Advance(1.0 / 60.0);  // a new frame: every NextFrame wait is due
    t.app().routines().ResumeDue();
  }
  benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_RoutineResume);

// The smallest coroutine type that can be resumed by hand. It has no destructor, so whoever holds
// it must destroy h.
struct Bare {
  struct promise_type {
    Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    // The body does not start when the coroutine is called. The first resume only runs it up to
    // its co_await, and n grows from the second resume on.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> h;
};

Bare BareForever(long long& n) {
  for (;;) {
    co_await std::suspend_always{};
    ++n;
  }
}

void BM_BareCoroutineResume(benchmark::State& state) {
  long long n = 0;
  std::vector<Bare> all;
  for (int i = 0; i < kCount; ++i) all.push_back(BareForever(n));
  for (auto _ : state)
    for (auto& b : all) b.h.resume();
  // The coroutines loop for ever and never reach their end, so their frames are freed only by
  // destroying them while suspended.
  for (auto& b : all) b.h.destroy();
  benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_BareCoroutineResume);

struct Listener {
  long long n = 0;
  void On(int v) { n += v; }
};

void BM_EventRaise10(benchmark::State& state) {
  engine::Event<int> e;
  std::vector<Listener> ls(10);
  // The event is given the address of each element, so ls must keep its size from here on: growing
  // it could move the listeners.
  for (auto& l : ls) e.Add(&l, &Listener::On);
  for (auto _ : state) e.Raise(1);
  benchmark::DoNotOptimize(ls.data());
}
BENCHMARK(BM_EventRaise10);

void BM_StdFunction10(benchmark::State& state) {
  std::vector<Listener> ls(10);
  std::vector<std::function<void(int)>> fns;
  // Captures the listener by reference, so both sides of the comparison add to a Listener's n
  // through ten indirect calls.
  for (auto& l : ls) fns.emplace_back([&l](int v) { l.On(v); });
  for (auto _ : state)
    for (auto& f : fns) f(1);
  benchmark::DoNotOptimize(ls.data());
}
BENCHMARK(BM_StdFunction10);

}  // namespace

// The names must equal the registered ones exactly, as they are the keys of the report's map. The
// block is a single macro argument: commas inside a call's parentheses are fine, but one outside
// them would split it.
KIBLO_BENCH_MAIN({
  report.Ratio("component_update", "BM_ComponentUpdates", "BM_PlainVirtualLoop", 2);
  report.Ratio("routine_resume", "BM_RoutineResume", "BM_BareCoroutineResume", 3);
  report.Ratio("event_raise", "BM_EventRaise10", "BM_StdFunction10", 2);
})
