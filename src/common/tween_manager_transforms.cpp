// TweenManager's families over transforms, rectangles and cameras.
#include <cmath>
#include <functional>

#include "common/tween_manager.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/tween/value_tweens.hpp"
#include "engine/ui/camera.hpp"

namespace Orvik::Common {

using engine::SceneObject;
using engine::Tween;
using engine::Vec2;
using engine::Vec3;

namespace {

// Runs tweens over transforms, rectangles and orthographic cameras on top of the engine's tween
// functions. Whole-vector animations go to engine functions such as ScaleTo, MoveTo and AnchorTo,
// while single coordinates go through NumberOf with a getter and a setter that touch just that
// coordinate. A velocity form measures the distance left, turns it into seconds with DurationFor
// and hands over to a timed tween. A start form writes the property at once and then calls its
// plain form, an order that matters because the plain form reads the property as it stands.
Vec3 Position(SceneObject& o, bool local) { return local ? o.transform().localPosition() : o.transform().position(); }

// Counterpart of Position: callers pass both the same `local`, so that a value read in one space
// is never written back in the other.
void SetPosition(SceneObject& o, Vec3 p, bool local) {
  if (local) {
    o.transform().SetLocalPosition(p);
  } else {
    o.transform().SetPosition(p);
  }
}

// A number of the object reached through `get` / `set`; the tween targets the object, so
// they never run once it is gone.
Tween NumberOf(SceneObject& o, std::function<float()> get, std::function<void(float)> set, float to, double duration) {
  // Runs in the tween runner of the object's own context. The accessors are moved in because they
  // must outlive this call: the tween goes on calling them after it returns.
  return engine::FloatTo(o.context().tweens(), &o, std::move(get), std::move(set), to, duration);
}

// Gives null, after a warning naming the object, when there is no rectangle transform. Callers
// must test the result and return an empty Tween before they read through it or capture it.
engine::RectTransform* RectOf(SceneObject& o) {
  engine::RectTransform* r = o.rectTransform();
  if (!r) o.context().log().Warning("TweenManager: \"" + o.name() + "\" has no rectangle transform to tween");
  return r;
}

// Tweens x alone, in the space `local` selects. The lambdas capture a pointer and the flag by
// value, since the parameters are gone by the time the tween runs.
Tween PositionX(SceneObject& o, float to, double duration, bool local) {
  SceneObject* p = &o;
  return NumberOf(
      o, [p, local] { return Position(*p, local).x; },
      [p, local](float x) {
        // Read afresh on every update rather than captured once, so that y and z keep whatever
        // something else, such as a PositionY tween running alongside, has written meanwhile.
        Vec3 v = Position(*p, local);
        v.x = x;
        SetPosition(*p, v, local);
      },
      to, duration);
}

// Same scheme as PositionX for y: x and z are re-read at each update, so the two can run together
// on one object without undoing each other.
Tween PositionY(SceneObject& o, float to, double duration, bool local) {
  SceneObject* p = &o;
  return NumberOf(
      o, [p, local] { return Position(*p, local).y; },
      [p, local](float y) {
        Vec3 v = Position(*p, local);
        v.y = y;
        SetPosition(*p, v, local);
      },
      to, duration);
}

// Takes the rectangle as a reference because callers have already ruled out null with RectOf. The
// tween's target is `o`, not `r`, so the captured rectangle pointer relies on `r` lasting as long
// as its object.
Tween AnchorX(SceneObject& o, engine::RectTransform& r, float to, double duration) {
  engine::RectTransform* p = &r;
  return NumberOf(
      o, [p] { return p->anchoredPosition().x; },
      [p](float x) {
        // The current y is read back at each update, which lets an AnchorY tween move the same
        // rectangle at the same time.
        p->SetAnchoredPosition({x, p->anchoredPosition().y});
      },
      to, duration);
}

// Mirror of AnchorX, with the same demands on `r`; here x is the coordinate read back and kept.
Tween AnchorY(SceneObject& o, engine::RectTransform& r, float to, double duration) {
  engine::RectTransform* p = &r;
  return NumberOf(
      o, [p] { return p->anchoredPosition().y; },
      [p](float y) {
        p->SetAnchoredPosition({p->anchoredPosition().x, y});
      },
      to, duration);
}

}  // namespace

// --- local scale ----------------------------------------------------------------------------------

Tween TweenManager::TweenScaleTime(SceneObject& trans, Vec3 to, double duration, bool isUsingUnscaleTime) {
  return engine::ScaleTo(trans, to, duration).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenScaleTime(SceneObject& trans, Vec3 start, Vec3 to, double duration, bool isUsingUnscaleTime) {
  // Takes effect during the call, not on the tween's first update, so the object already shows
  // `start` when this returns.
  trans.transform().SetLocalScale(start);
  return TweenScaleTime(trans, to, duration, isUsingUnscaleTime);
}

// Built on NumberOf instead of engine::ScaleTo, which would drive all three axes.
Tween TweenManager::TweenScaleY(SceneObject& trans, float to, double duration, bool isUsingUnscaleTime) {
  SceneObject* p = &trans;
  return NumberOf(
             trans, [p] { return p->transform().localScale().y; },
             [p](float y) {
               // Starting from the live scale keeps x and z as they are now, even if they changed
               // after the tween began.
               Vec3 s = p->transform().localScale();
               s.y = y;
               p->transform().SetLocalScale(s);
             },
             to, duration)
      .SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenScaleY(SceneObject& trans, float start, float to, double duration, bool isUsingUnscaleTime) {
  // Only y is replaced by `start`; x and z are written back with the values just read.
  Vec3 s = trans.transform().localScale();
  s.y = start;
  trans.transform().SetLocalScale(s);
  return TweenScaleY(trans, to, duration, isUsingUnscaleTime);
}

Tween TweenManager::TweenScale(SceneObject& trans, float to, double duration, bool isUsingUnscaleTime) {
  return engine::ScaleTo(trans, to, duration).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenScale(SceneObject& trans, float start, float to, double duration, bool isUsingUnscaleTime) {
  // All three axes are made equal here, so an uneven scale is lost at once and not blended away
  // during the tween.
  trans.transform().SetLocalScale({start, start, start});
  // The trailing bool selects the plain overload. With a number in that place the call would match
  // this start form instead.
  return TweenScale(trans, to, duration, isUsingUnscaleTime);
}

Tween TweenManager::TweenScaleVelocity(SceneObject& trans, float to, float velocity, bool isUsingUnscaleTime) {
  // Only x counts towards the distance, though all axes are tweened. From scale (1, 3, 1) to 1.5
  // at velocity 2, x has 0.5 to go, so the tween lasts 0.25 s and y covers its 1.5 in that same
  // time.
  const float distance = std::abs(to - trans.transform().localScale().x);
  return TweenScale(trans, to, DurationFor(distance, velocity), isUsingUnscaleTime);
}

Tween TweenManager::TweenScaleVelocity(SceneObject& trans, float start, float to, float velocity,
                                       bool isUsingUnscaleTime) {
  // Must come before the call below, which reads scale x to measure the distance. With start 0, to
  // 1 and velocity 4 the tween lasts 0.25 s, whatever the scale was before.
  trans.transform().SetLocalScale({start, start, start});
  // The plain overload wins because the last argument is a bool. A float there would fit this
  // start form exactly and the method would call itself without end.
  return TweenScaleVelocity(trans, to, velocity, isUsingUnscaleTime);
}

// --- size ---------------------------------------------------------------------------------------

Tween TweenManager::TweenSizeDelta(SceneObject& rect, Vec2 to, double duration, bool isUsingUnscaleTime) {
  return engine::SizeTo(rect, to, duration, false).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenSizeDelta(SceneObject& rect, Vec2 start, Vec2 to, double duration, bool isUsingUnscaleTime) {
  // A missing rectangle transform is passed over without a word here, as reporting it is left to
  // the plain form.
  if (auto* r = rect.rectTransform()) r->SetSizeDelta(start);
  return TweenSizeDelta(rect, to, duration, isUsingUnscaleTime);
}

Tween TweenManager::TweenSizeDeltaY(SceneObject& rect, float to, double duration, bool isUsingUnscaleTime) {
  // Checked up front because both lambdas dereference `r` on each update.
  engine::RectTransform* r = RectOf(rect);
  if (!r) return Tween();
  return NumberOf(
             rect, [r] { return r->sizeDelta().y; },
             [r](float y) {
               // Width comes from the live size at each update, so a change of width during the
               // tween is kept.
               r->SetSizeDelta({r->sizeDelta().x, y});
             },
             to, duration)
      .SetUpdate(isUsingUnscaleTime);
}

// --- position, jumps, rotation, shake ------------------------------------------------------------

Tween TweenManager::TweenMoveTime(SceneObject& trans, Vec3 to, double duration, bool isLocal, bool isUsingUnscaleTime) {
  // Local and world moves are separate engine functions, so `isLocal` must pick the one whose
  // space `to` is given in.
  Tween t = isLocal ? engine::LocalMoveTo(trans, to, duration, false) : engine::MoveTo(trans, to, duration, false);
  return t.SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveTime(SceneObject& trans, Vec3 start, Vec3 to, double duration, bool isLocal,
                                  bool isUsingUnscaleTime) {
  // Written in the same space the tween will run in; otherwise the move would set off from
  // somewhere other than `start`.
  SetPosition(trans, start, isLocal);
  return TweenMoveTime(trans, to, duration, isLocal, isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveVelocity(SceneObject& trans, Vec3 to, float velocity, bool isLocal,
                                      bool isUsingUnscaleTime) {
  // Measured in the space of the move, because a scaled parent makes local and world lengths
  // differ. From (0, 0, 0) to (3, 4, 0) the length is 5, so velocity 10 gives 0.5 s.
  const float distance = (to - Position(trans, isLocal)).Length();
  return TweenMoveTime(trans, to, DurationFor(distance, velocity), isLocal, isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveVelocity(SceneObject& trans, Vec3 start, Vec3 to, float velocity, bool isLocal,
                                      bool isUsingUnscaleTime) {
  // Done first so that the plain form finds `start` as the current position and measures from
  // there.
  SetPosition(trans, start, isLocal);
  return TweenMoveVelocity(trans, to, velocity, isLocal, isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveVelocityX(SceneObject& trans, float to, float velocity, bool isLocal,
                                       bool isUsingUnscaleTime) {
  // The absolute value keeps the duration positive in both directions: from x 2 to -4 at velocity
  // 3 the distance is 6, hence 2 s. Offsets in y and z play no part.
  const double duration = DurationFor(std::abs(Position(trans, isLocal).x - to), velocity);
  return PositionX(trans, to, duration, isLocal).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveVelocityX(SceneObject& trans, float start, float to, float velocity, bool isLocal,
                                       bool isUsingUnscaleTime) {
  // Reads the whole position so that y and z survive the write; only x jumps to `start`.
  Vec3 p = Position(trans, isLocal);
  p.x = start;
  SetPosition(trans, p, isLocal);
  return TweenMoveVelocityX(trans, to, velocity, isLocal, isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveVelocityY(SceneObject& trans, float to, float velocity, bool isLocal,
                                       bool isUsingUnscaleTime) {
  // Only the y distance counts. From y 1 to 6 at velocity 10 that is 5, so the tween lasts 0.5 s.
  const double duration = DurationFor(std::abs(Position(trans, isLocal).y - to), velocity);
  return PositionY(trans, to, duration, isLocal).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveVelocityY(SceneObject& trans, float start, float to, float velocity, bool isLocal,
                                       bool isUsingUnscaleTime) {
  // x and z are carried over unchanged. The write has to precede the plain form, which takes its
  // distance from the current y.
  Vec3 p = Position(trans, isLocal);
  p.y = start;
  SetPosition(trans, p, isLocal);
  return TweenMoveVelocityY(trans, to, velocity, isLocal, isUsingUnscaleTime);
}

Tween TweenManager::TweenJumpTime(SceneObject& trans, Vec3 to, float jumpPower, int numJump, double duration,
                                  bool isLocal, bool isUsingUnscaleTime) {
  return engine::JumpTo(trans, to, jumpPower, numJump, duration, isLocal, false).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenJumpTime(SceneObject& trans, Vec3 start, Vec3 to, float jumpPower, int numJump,
                                  double duration, bool isLocal, bool isUsingUnscaleTime) {
  SetPosition(trans, start, isLocal);
  return TweenJumpTime(trans, to, jumpPower, numJump, duration, isLocal, isUsingUnscaleTime);
}

Tween TweenManager::TweenJumpVelocity(SceneObject& trans, Vec3 to, float jumpPower, int numJump, float velocity,
                                      bool isLocal, bool isUsingUnscaleTime) {
  // The straight line to `to` sets the time, and neither the height nor the number of hops
  // lengthens it. From (0, 0, 0) to (6, 8, 0) at velocity 5 the jump lasts 10 / 5 = 2 s, with one
  // hop or with four.
  const float distance = (to - Position(trans, isLocal)).Length();
  return TweenJumpTime(trans, to, jumpPower, numJump, DurationFor(distance, velocity), isLocal, isUsingUnscaleTime);
}

Tween TweenManager::TweenJumpVelocity(SceneObject& trans, Vec3 start, Vec3 to, float jumpPower, int numJump,
                                      float velocity, bool isLocal, bool isUsingUnscaleTime) {
  // Placed before the plain form, so that both the distance and the jump itself begin at `start`.
  SetPosition(trans, start, isLocal);
  return TweenJumpVelocity(trans, to, jumpPower, numJump, velocity, isLocal, isUsingUnscaleTime);
}

Tween TweenManager::TweenRotate(SceneObject& trans, Vec3 to, double duration, engine::RotateMode mode, bool isLocal,
                                bool isUsingUnscaleTime) {
  // `mode` goes to the engine unchanged in either space, and `isLocal` only decides which rotation
  // is driven.
  Tween t = isLocal ? engine::LocalRotateTo(trans, to, duration, mode) : engine::RotateTo(trans, to, duration, mode);
  return t.SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenRotate(SceneObject& trans, Vec3 start, Vec3 to, double duration, engine::RotateMode mode,
                                bool isLocal, bool isUsingUnscaleTime) {
  // The start angles go to the same rotation, local or world, that the plain form then tweens.
  if (isLocal) {
    trans.transform().SetLocalEulerAngles(start);
  } else {
    trans.transform().SetEulerAngles(start);
  }
  return TweenRotate(trans, to, duration, mode, isLocal, isUsingUnscaleTime);
}

Tween TweenManager::TweenShake(SceneObject& trans, double duration, float strength, int vibrato, float randomness,
                               bool snapping, bool fadeOut, bool isUsingUnscaleTime) {
  // The single `strength` is spread over x, y and z, so the shake also moves the object in depth.
  return engine::ShakePosition(trans, duration, Vec3(strength, strength, strength), vibrato, randomness, snapping,
                               fadeOut)
      .SetUpdate(isUsingUnscaleTime);
}

// --- anchored position ----------------------------------------------------------------------------

Tween TweenManager::TweenMoveAnchorTime(SceneObject& rect, Vec2 to, double duration, bool isUsingUnscaleTime) {
  return engine::AnchorTo(rect, to, duration, false).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveAnchorTime(SceneObject& rect, Vec2 start, Vec2 to, double duration,
                                        bool isUsingUnscaleTime) {
  // Skipped when there is no rectangle transform; the plain form still runs and deals with that
  // case.
  if (auto* r = rect.rectTransform()) r->SetAnchoredPosition(start);
  return TweenMoveAnchorTime(rect, to, duration, isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveAnchorVelocity(SceneObject& rect, Vec2 to, float velocity, bool isUsingUnscaleTime) {
  // Needed here, unlike in the time form, because the current anchored position must be read to
  // get the distance.
  engine::RectTransform* r = RectOf(rect);
  if (!r) return Tween();
  const float distance = (to - r->anchoredPosition()).Length();
  return TweenMoveAnchorTime(rect, to, DurationFor(distance, velocity), isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveAnchorVelocity(SceneObject& rect, Vec2 start, Vec2 to, float velocity,
                                            bool isUsingUnscaleTime) {
  // Tested without RectOf, so that a missing rectangle is warned about once, by the plain form,
  // and not twice.
  if (auto* r = rect.rectTransform()) r->SetAnchoredPosition(start);
  return TweenMoveAnchorVelocity(rect, to, velocity, isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveAnchorTimeX(SceneObject& rect, float to, double duration, bool isUsingUnscaleTime) {
  engine::RectTransform* r = RectOf(rect);
  if (!r) return Tween();
  return AnchorX(rect, *r, to, duration).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveAnchorTimeX(SceneObject& rect, float start, float to, double duration,
                                         bool isUsingUnscaleTime) {
  // y is read back and rewritten as it was, since the anchored position is set as a pair.
  if (auto* r = rect.rectTransform()) r->SetAnchoredPosition({start, r->anchoredPosition().y});
  return TweenMoveAnchorTimeX(rect, to, duration, isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveAnchorVelocityX(SceneObject& rect, float to, float velocity, bool isUsingUnscaleTime) {
  engine::RectTransform* r = RectOf(rect);
  if (!r) return Tween();
  // Horizontal distance only: from x -50 to 150 at velocity 400 it is 200, so the tween lasts 0.5
  // s.
  const double duration = DurationFor(std::abs(r->anchoredPosition().x - to), velocity);
  return AnchorX(rect, *r, to, duration).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveAnchorVelocityX(SceneObject& rect, float start, float to, float velocity,
                                             bool isUsingUnscaleTime) {
  // Has to happen before the plain form reads the current x for its distance.
  if (auto* r = rect.rectTransform()) r->SetAnchoredPosition({start, r->anchoredPosition().y});
  return TweenMoveAnchorVelocityX(rect, to, velocity, isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveAnchorTimeY(SceneObject& rect, float to, double duration, bool isUsingUnscaleTime) {
  engine::RectTransform* r = RectOf(rect);
  if (!r) return Tween();
  return AnchorY(rect, *r, to, duration).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveAnchorTimeY(SceneObject& rect, float start, float to, double duration,
                                         bool isUsingUnscaleTime) {
  // Here x is the half of the pair that is kept.
  if (auto* r = rect.rectTransform()) r->SetAnchoredPosition({r->anchoredPosition().x, start});
  return TweenMoveAnchorTimeY(rect, to, duration, isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveAnchorVelocityY(SceneObject& rect, float to, float velocity, bool isUsingUnscaleTime) {
  engine::RectTransform* r = RectOf(rect);
  if (!r) return Tween();
  // Vertical distance only: from y 300 to 0 at velocity 600 the tween lasts 0.5 s.
  const double duration = DurationFor(std::abs(r->anchoredPosition().y - to), velocity);
  return AnchorY(rect, *r, to, duration).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenMoveAnchorVelocityY(SceneObject& rect, float start, float to, float velocity,
                                             bool isUsingUnscaleTime) {
  // Moves y to `start` first, so the duration below comes from abs(start - to) and not from the
  // old position.
  if (auto* r = rect.rectTransform()) r->SetAnchoredPosition({r->anchoredPosition().x, start});
  return TweenMoveAnchorVelocityY(rect, to, velocity, isUsingUnscaleTime);
}

// --- orthographic camera size ---------------------------------------------------------------------

Tween TweenManager::TweenOrthoCameraSize(engine::Camera& camera, float to, double duration, bool isUsingUnscaleTime) {
  // The camera itself is the tween's target, not a scene object, so a kill by target has to name
  // the camera. The lambdas copy this pointer and use it on each update.
  engine::Camera* c = &camera;
  return engine::FloatTo(
             camera.context().tweens(), c, [c] { return c->orthographicSize; },
             [c](float size) { c->orthographicSize = size; }, to, duration)
      .SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenOrthoCameraSizeVelocity(engine::Camera& camera, float to, float velocity,
                                                 bool isUsingUnscaleTime) {
  // Works the same for zooming in and out: from size 5 to 8, or 8 to 5, at velocity 2 the distance
  // is 3 and the tween lasts 1.5 s.
  const double duration = DurationFor(std::abs(camera.orthographicSize - to), velocity);
  return TweenOrthoCameraSize(camera, to, duration, isUsingUnscaleTime);
}

}  // namespace Orvik::Common
