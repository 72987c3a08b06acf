/*
 * Plays a sprite list on either kind of target through one state machine. RunOn wraps the target
 * in two functions that hide its type, Start checks the arguments and fills in the rest of the
 * run, and RunSheet is the coroutine that alternates one Tick with one wait until Tick returns
 * false. The run keeps its own copy of the sprite list, so the caller's list need not outlive the
 * start call. The time-based entry points convert a duration to a rate and then go the same way.
 */
#include "gameplay/animation_sheet_manager.hpp"

#include <string>
#include <utility>

#include "engine/log/log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite_renderer.hpp"

namespace {

using engine::Ref;
using engine::Routine;
using engine::Sprite;

// One running animation.
struct SheetRun {
  std::function<void(const std::shared_ptr<Sprite>&)> show;  // false-y target: see alive
  std::function<bool()> alive;
  AnimationSheetManager::Sprites sprites;
  int sheetLength = 0;
  // Starts one before the first frame because Tick increments before it shows: the first tick
  // turns -1 into 0.
  int frameCount = -1;
  int loopCount = 0;
  // Tested for equality with loopCount, which counts up from 0 and so does not meet -1.
  int loop = -1;
  LoopType loopType = LoopType::Restart;
  // Direction of the Yoyo pass: true counts up, false counts down.
  bool yoyoB = true;
  double interval = 0;
  bool unscaled = false;
  AnimationSheetManager::FrameCallback onRun;
  AnimationSheetManager::CompleteCallback onComplete;

  // One tick; false when the run is over.
  bool Tick() {
    // Has to come before show, which dereferences the target unchecked. A dead target ends the run
    // without onComplete.
    if (!alive()) return false;
    if (loopType == LoopType::Restart) {
      // With 3 sprites and loop 2 the ticks show 0, 1, 2, 0, 1, 2; the seventh wraps the frame to
      // 0, brings loopCount to 2 and completes instead of showing.
      if (++frameCount == sheetLength) {
        frameCount = 0;
        if (++loopCount == loop) return Complete();
      }
    } else if (yoyoB) {
      // Turning round repeats the end frame: 3 sprites give 0, 1, 2, 2, 1, 0, 0, 1. Going back to
      // sheetLength - 1 also keeps the index inside the list.
      if (++frameCount == sheetLength) {
        yoyoB = false;
        frameCount = sheetLength - 1;
        ++loopCount;
      }
    } else if (frameCount-- == 0) {
      yoyoB = true;
      frameCount = 0;
      ++loopCount;
    }
    if (loopType == LoopType::Yoyo && loopCount == loop) return Complete();
    show(sprites[static_cast<size_t>(frameCount)]);
    if (onRun) onRun(frameCount);
    return true;
  }
  bool Complete() {
    if (onComplete) onComplete();
    return false;
  }
};

// Takes the pointer by value so that the coroutine frame owns the run while it is suspended.
Routine RunSheet(std::shared_ptr<SheetRun> run) {
  while (run->Tick()) {
    if (run->unscaled) co_await engine::RealSeconds(run->interval);
    else co_await engine::Seconds(run->interval);
  }
}

engine::RoutineHandle Start(std::shared_ptr<SheetRun> run, const AnimationSheetManager::Sprites& sprites, float fps,
                            engine::Component* mono, AnimationSheetManager::FrameCallback onRun,
                            AnimationSheetManager::CompleteCallback onComplete, bool unscaled, int loop,
                            LoopType loopType) {
  // The log is reached through mono, so this check comes first and returns an empty handle without
  // a message.
  if (!mono) return {};
  // Written as !(fps > 0) so that NaN is refused along with 0 and negative rates. The check for an
  // empty list protects Tick, which indexes the list untested.
  if (sprites.empty() || !(fps > 0)) {
    mono->context().log().Warning("Sprite-sheet animation on " + mono->DebugName() +
                              (sprites.empty() ? ": no sprites; nothing plays" : ": the rate is not above 0; nothing plays"));
    return {};
  }
  run->sprites = sprites;
  run->sheetLength = static_cast<int>(sprites.size());
  run->loop = loop;
  run->loopType = loopType;
  run->interval = 1.0 / fps;
  run->unscaled = unscaled;
  run->onRun = std::move(onRun);
  run->onComplete = std::move(onComplete);
  return mono->StartRoutine(RunSheet(std::move(run)));
}

// Works for a T with a sprite member. Both lambdas hold a Ref instead of the raw pointer, so a
// target destroyed between two ticks is noticed.
template <class T>
std::shared_ptr<SheetRun> RunOn(T* target) {
  auto run = std::make_shared<SheetRun>();
  Ref<T> ref(target);
  run->alive = [ref] { return static_cast<bool>(ref); };
  run->show = [ref](const std::shared_ptr<Sprite>& s) { ref->sprite = s; };
  return run;
}

}  // namespace

engine::RoutineHandle AnimationSheetManager::PlayAnimationFPS(engine::Image* target, const Sprites& listSpriteInput,
                                                              float fps, engine::Component* mono, FrameCallback onRun,
                                                              CompleteCallback onComplete, bool isUsingUnscaleTime,
                                                              int loop, LoopType loopType) {
  return Start(RunOn(target), listSpriteInput, fps, mono, std::move(onRun), std::move(onComplete), isUsingUnscaleTime,
               loop, loopType);
}

engine::RoutineHandle AnimationSheetManager::PlayAnimationFPS(engine::SpriteRenderer* target,
                                                              const Sprites& listSpriteInput, float fps,
                                                              engine::Component* mono, FrameCallback onRun,
                                                              CompleteCallback onComplete, bool isUsingUnscaleTime,
                                                              int loop, LoopType loopType) {
  return Start(RunOn(target), listSpriteInput, fps, mono, std::move(onRun), std::move(onComplete), isUsingUnscaleTime,
               loop, loopType);
}

engine::RoutineHandle AnimationSheetManager::PlayAnimationTime(engine::Image* target, const Sprites& listSpriteInput,
                                                               float time, engine::Component* mono,
                                                               FrameCallback onRun, CompleteCallback onComplete,
                                                               bool isUsingUnscaleTime, int loop, LoopType loopType) {
  // 8 sprites in 2 s give 4 fps, a wait of 0.25 s per frame. A negative time gives a negative
  // rate, which Start refuses.
  return PlayAnimationFPS(target, listSpriteInput, static_cast<float>(listSpriteInput.size()) / time, mono,
                          std::move(onRun), std::move(onComplete), isUsingUnscaleTime, loop, loopType);
}

engine::RoutineHandle AnimationSheetManager::PlayAnimationTime(engine::SpriteRenderer* target,
                                                               const Sprites& listSpriteInput, float time,
                                                               engine::Component* mono, FrameCallback onRun,
                                                               CompleteCallback onComplete, bool isUsingUnscaleTime,
                                                               int loop, LoopType loopType) {
  return PlayAnimationFPS(target, listSpriteInput, static_cast<float>(listSpriteInput.size()) / time, mono,
                          std::move(onRun), std::move(onComplete), isUsingUnscaleTime, loop, loopType);
}

// Ends the run from outside; onComplete is reached only from Tick, so it does not run.
void AnimationSheetManager::StopAnimation(engine::Component* mono, const engine::RoutineHandle& handle) {
  if (!mono || !handle) return;
  mono->StopRoutine(handle);
}
