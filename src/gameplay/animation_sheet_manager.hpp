#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/image/sprite.hpp"
#include "engine/routine/routine.hpp"
#include "gameplay/loop_type.hpp"

namespace engine {
class Component;
class Image;
class SpriteRenderer;
}  // namespace engine

// Frame-by-frame animation: shows a list of sprites one after another on an image or a
// sprite renderer, as a frame routine of a host component (`mono`).
//
// The first frame is shown inside the start call; after each frame the run waits one frame
// interval (game time, or real time with isUsingUnscaleTime) and shows the next. A pass is
// one run through the list (Restart: 0..n-1, then 0 again; Yoyo: one direction, each end
// frame shown on two ticks). After `loop` passes (-1: never) the tick that would show the
// next frame shows nothing: onComplete runs and the run ends, the last frame staying on
// screen. onRun(frame) runs after every frame shown. A run ends with its host (destroyed or
// deactivated) and stops quietly when its target is destroyed. An empty sprite list or a
// missing host is refused with a warning and an empty handle.
class AnimationSheetManager {
 public:
  using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;
  using FrameCallback = std::function<void(int)>;
  using CompleteCallback = std::function<void()>;

  static engine::RoutineHandle PlayAnimationFPS(engine::Image* target, const Sprites& listSpriteInput, float fps,
                                                engine::Component* mono, FrameCallback onRun,
                                                CompleteCallback onComplete, bool isUsingUnscaleTime, int loop,
                                                LoopType loopType);
  static engine::RoutineHandle PlayAnimationFPS(engine::SpriteRenderer* target, const Sprites& listSpriteInput,
                                                float fps, engine::Component* mono, FrameCallback onRun,
                                                CompleteCallback onComplete, bool isUsingUnscaleTime, int loop,
                                                LoopType loopType);
  // The rate is chosen so that one pass lasts `time` seconds: sprites / time.
  static engine::RoutineHandle PlayAnimationTime(engine::Image* target, const Sprites& listSpriteInput, float time,
                                                 engine::Component* mono, FrameCallback onRun,
                                                 CompleteCallback onComplete, bool isUsingUnscaleTime, int loop,
                                                 LoopType loopType);
  static engine::RoutineHandle PlayAnimationTime(engine::SpriteRenderer* target, const Sprites& listSpriteInput,
                                                 float time, engine::Component* mono, FrameCallback onRun,
                                                 CompleteCallback onComplete, bool isUsingUnscaleTime, int loop,
                                                 LoopType loopType);
  // Stops the run; an empty or finished handle, or a host that is gone, is ignored.
  static void StopAnimation(engine::Component* mono, const engine::RoutineHandle& handle);
};
