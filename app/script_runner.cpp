/*
 * Turns timed script actions into pointer events and screenshots, in two halves around each frame.
 * BeforeFrame moves a running drag on, then queues the actions that have fallen due; AfterFrame
 * hands the collected file names to the screenshot callback and reports whether the run goes on.
 * They share a cursor into the action list and the quit and failed flags, so a frame needs both
 * calls, in that order.
 */
#include "app/script_runner.hpp"

#include <algorithm>

#include "engine/app/app.hpp"
#include "engine/input/input_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"

namespace kiblo {

using engine::Vec2;

ScriptRunner::ScriptRunner(engine::App& app, Script script, Screenshot screenshot)
    : app_(app), script_(std::move(script)), screenshot_(std::move(screenshot)) {}

Vec2 ScriptRunner::ToScreen(Vec2 canvas) const {
  return engine::Camera::MainMapping(app_.context()).TopLeftCanvasToScreen(canvas);
}

Vec2 ScriptRunner::ScreenPointOf(engine::App& app, const engine::SceneObject& object) {
  engine::Vec3 local =
      object.rectTransform() ? engine::Vec3(object.rectTransform()->rect().center()) : engine::Vec3{};
  Vec2 world = object.transform().localToWorld().Apply(local).xy();
  // The root canvas's mapping is used when there is one and the main camera's otherwise, so both
  // canvas objects and scene objects give a screen point.
  engine::Canvas* canvas = engine::Canvas::RootCanvasOf(object);
  engine::ScreenMapping m = canvas ? canvas->mapping() : engine::Camera::MainMapping(app.context());
  return m.WorldToScreen(world);
}

void ScriptRunner::BeforeFrame(double time) {
  engine::InputSystem& input = app_.input();
  constexpr double kEpsilon = 1e-9;
  if (dragging_) {
    // Progress comes from the clock, not from a count of frames: a 2 s drag begun at 10 is at 0.25
    // when the time is 10.5 and is clamped to 1 at 12.3. A length of zero goes straight to 1,
    // which avoids the division.
    double p = drag_seconds_ > 0 ? std::clamp((time - drag_start_) / drag_seconds_, 0.0, 1.0) : 1.0;
    Vec2 at = ToScreen(engine::Lerp(drag_from_, drag_to_, static_cast<float>(p)));
    input.PointerMove(0, at);
    if (p >= 1) {
      input.PointerUp(0, at);
      dragging_ = false;
    }
  }
  // The tolerance lets an action at 0.3 run when rounding left the frame time a hair below 0.3.
  // The cursor moves on before the action runs, so none runs twice.
  while (next_ < script_.actions.size() && !failed_ && !quit_ && script_.actions[next_].at <= time + kEpsilon) {
    const ScriptAction& a = script_.actions[next_++];
    switch (a.verb) {
      case ScriptVerb::Tap:
        input.PointerDown(0, ToScreen(a.from));
        input.PointerUp(0, ToScreen(a.from));
        break;
      case ScriptVerb::TapPath: {
        engine::SceneObject* o = app_.world().FindPath(a.text);
        if (!o) {
          failed_ = true;
          error_ = "script line " + std::to_string(a.line) + ": tap: no object at the path '" + a.text + "'";
          break;
        }
        Vec2 at = ScreenPointOf(app_, *o);
        input.PointerDown(0, at);
        input.PointerUp(0, at);
        break;
      }
      case ScriptVerb::Press:
        input.PointerDown(0, ToScreen(a.from));
        break;
      case ScriptVerb::Release:
        input.PointerUp(0, ToScreen(a.from));
        break;
      case ScriptVerb::Drag:
        input.PointerDown(0, ToScreen(a.from));
        dragging_ = true;
        drag_from_ = a.from;
        drag_to_ = a.to;
        drag_start_ = a.at;
        drag_seconds_ = a.seconds;
        break;
      case ScriptVerb::Screenshot:
        shots_.push_back(a.text);
        break;
      case ScriptVerb::Quit:
        quit_ = true;
        break;
    }
  }
}

ScriptRunner::Status ScriptRunner::AfterFrame() {
  // A failure is reported before the screenshots, so those queued in the failing frame are not
  // taken.
  if (failed_) return Status::Failed;
  for (auto& file : shots_) screenshot_(file);
  shots_.clear();
  // Running out of actions does not end the run while a drag is moving, since its release is still
  // to be sent by BeforeFrame.
  if (quit_ || (next_ >= script_.actions.size() && !dragging_)) return Status::Done;
  return Status::Running;
}

}  // namespace kiblo
