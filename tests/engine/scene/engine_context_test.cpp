/*
 * Runs components, routines and tweens on a world that is wired up by hand, to show that they need
 * only an EngineContext and not a whole app. BareWorld owns the systems, puts their addresses into
 * the context's slots and steps them in a fixed order. The components reach those systems through
 * their context, and the tests read the outcome from a capturing log sink, the object's position
 * and the count of active routines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/host/fake_host.hpp"
#include "engine/log/log.hpp"
#include "engine/log/log_sinks.hpp"
#include "engine/routine/routine_scheduler.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_runner.hpp"

namespace {

// A world over its own context and systems, no app: the frame is run by hand in the app's
// order (starts, updates, routines, tweens, late updates, destroys).
struct BareWorld {
  engine::Log log;
  engine::Time time;
  engine::FakeHost host{""};
  engine::EngineContext context;
  // Built while the context's slots are still unfilled. The world keeps the address of this
  // context, so it sees the slots that the constructor body sets later.
  engine::World world{context};
  engine::RoutineScheduler routines{time, world};
  engine::TweenRunner tweens{time, log};
  std::shared_ptr<engine::CaptureLogSink> capture = std::make_shared<engine::CaptureLogSink>();

  BareWorld() {
    log.AddSink(capture);
    context.slots.log = &log;
    context.slots.time = &time;
    context.slots.host = &host;
    context.slots.routines = &routines;
    context.slots.tweens = &tweens;
  }
  ~BareWorld() {
    // Members are destroyed in reverse order, which would take the tweens and routines away before
    // the world. Destroying the objects here lets their hooks run while the systems behind the
    // slots still exist.
    world.DestroyAll();
    tweens.KillAll(false);
  }

  void Step(double delta = 0.1) {
    time.Advance(delta);
    world.RunStarts();
    world.RunUpdates();
    routines.ResumeDue();
    tweens.Update();
    world.RunLateUpdates();
    routines.ResumeEndOfFrame();
    world.FlushDestroys();
  }
};

// Waits 0.2 s in a routine, then moves its object to x = 10 over 0.5 s, logging each stage.
class Mover : public engine::Component {
 public:
  void Start() override {
    context().log().Info("Mover: started");
    StartRoutine(Run());
  }

 private:
  engine::Routine Run() {
    co_await engine::Seconds(0.2);
    context().log().Info("Mover: moving");
    // The tween can outlast the component, so its callback holds a Ref, which reads empty after
    // destruction, instead of a raw this.
    engine::Ref<Mover> self(this);
    engine::MoveTo(object(), {10, 0, 0}, 0.5).OnComplete([self] {
      if (self) self->context().log().Info("Mover: arrived");
    });
  }
};

TEST(EngineContext, ComponentsRoutinesAndTweensRunOnAWorldWithoutAnApp) {
  BareWorld b;
  auto& o = b.world.CreateObject("Mover");
  auto& mover = o.AddComponent<Mover>();
  EXPECT_EQ(&mover.context(), &b.context);
  EXPECT_EQ(&o.context(), &b.context);

  b.Step();
  EXPECT_TRUE(b.capture->Contains("Mover: started"));
  EXPECT_FALSE(b.capture->Contains("Mover: moving"));
  // Start ran at 0.1 s, so the 0.2 s wait is over in the third step. Tweens update after routines,
  // so x is already above 0 in the step that began the move.
  b.Step();
  b.Step();
  EXPECT_TRUE(b.capture->Contains("Mover: moving"));
  EXPECT_GT(o.transform().position().x, 0);
  EXPECT_LT(o.transform().position().x, 10);
  for (int i = 0; i < 8; ++i) b.Step();
  EXPECT_TRUE(b.capture->Contains("Mover: arrived"));
  EXPECT_FLOAT_EQ(o.transform().position().x, 10);
}

// The world's errors go to the context's log; a destroyed host ends its routine quietly.
class Thrower : public engine::Component {
 public:
  // Must be set before the first step, because Start begins Tick, which dereferences it at once.
  int* ticks = nullptr;
  void Start() override { StartRoutine(Tick()); }
  void Update() override { throw std::runtime_error("boom"); }

 private:
  engine::Routine Tick() {
    for (;;) {
      ++*ticks;
      co_await engine::NextFrame();
    }
  }
};

TEST(EngineContext, WorldErrorsReachTheContextLogAndRoutinesEndWithTheirHost) {
  BareWorld b;
  int ticks = 0;
  auto& o = b.world.CreateObject("Thrower");
  o.AddComponent<Thrower>().ticks = &ticks;
  b.Step();
  EXPECT_EQ(b.capture->Count("Thrower (", engine::LogLevel::Error), 1u);
  EXPECT_TRUE(b.capture->Contains("threw in Update: boom"));
  b.Step();
  const int seen = ticks;
  EXPECT_GE(seen, 2);
  EXPECT_EQ(b.routines.activeCount(), 1u);
  b.world.Destroy(&o);
  b.Step();
  b.Step();
  EXPECT_EQ(b.routines.activeCount(), 0u);
  // Destroys are flushed at the end of a step, after routines have resumed, so one more tick is
  // allowed but not two.
  EXPECT_LE(ticks, seen + 1);
}

}  // namespace
