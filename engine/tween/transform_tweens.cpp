/*
 * Builds ready-made tweens for a scene object's transform. A getter and a setter for one property
 * are wrapped in a tween, which goes to the context's runner with the object as its target; the
 * caller gets the handle back. Moves, sizes, scales and turns share Value, while jumps and shakes
 * build their own tween types.
 */
#include "engine/tween/transform_tweens.hpp"

#include <cmath>
#include <memory>

#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/jump_tween.hpp"
#include "engine/tween/shake_tween.hpp"
#include "engine/tween/tween_runner.hpp"

namespace engine {

namespace {

// The transform is reached through the object: the tween targets the object, so the
// runner never calls these once it is gone.
Transform* T(SceneObject* o) { return &o->transform(); }

// Common path of the property tweens. It takes the runner's default ease as it stands now, which
// SetEase on the handle can still change, and names the object as target, on which the lifetime of
// the pointers captured by get and set rests.
template <class V>
Tween Value(SceneObject& o, std::function<V()> get, std::function<void(V)> set, V to, double duration, bool snapping,
            typename ValueTween<V>::EndFix fix = nullptr) {
  TweenRunner& runner = o.context().tweens();
  auto t = std::make_unique<ValueTween<V>>(runner, runner.defaultEase(), std::move(get), std::move(set), to, duration);
  t->SetSnapping(snapping);
  t->SetEndFix(fix);
  return runner.Add(std::move(t), &o);
}

// Brings a difference in degrees into [-180, 180): -340 becomes -160 after the shift and fmod,
// which keeps the sign, then 200, and 20 in the end. A difference of exactly 180 gives -180, so a
// half turn runs backwards.
float ShortestDelta(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

// Rewrites the end relative to the start, axis by axis, so it may leave 0..360: from 350 to 10
// becomes 350 to 370, a turn of 20 degrees.
void ShortestWay(const Vec3& from, Vec3& to) {
  to = from + Vec3(ShortestDelta(to.x - from.x), ShortestDelta(to.y - from.y), ShortestDelta(to.z - from.z));
}

// Null, after a warning naming the object, when there is no rectangle transform; callers must test
// for it before capturing the pointer.
RectTransform* RectOf(SceneObject& o, const char* what) {
  RectTransform* r = o.rectTransform();
  if (!r)
    o.context().log().Warning(std::string("Tween: ") + what + " needs a rectangle transform on \"" + o.name() + "\"");
  return r;
}

}  // namespace

Tween MoveTo(SceneObject& o, Vec3 to, double duration, bool snapping) {
  SceneObject* p = &o;
  return Value<Vec3>(o, [p] { return T(p)->position(); }, [p](Vec3 v) { T(p)->SetPosition(v); }, to, duration,
                     snapping);
}

Tween LocalMoveTo(SceneObject& o, Vec3 to, double duration, bool snapping) {
  SceneObject* p = &o;
  return Value<Vec3>(o, [p] { return T(p)->localPosition(); }, [p](Vec3 v) { T(p)->SetLocalPosition(v); }, to,
                     duration, snapping);
}

Tween AnchorTo(SceneObject& o, Vec2 to, double duration, bool snapping) {
  RectTransform* r = RectOf(o, "an anchored-position tween");
  // An empty handle reads as inactive, so setters the caller chains onto it do nothing.
  if (!r) return Tween();
  return Value<Vec2>(o, [r] { return r->anchoredPosition(); }, [r](Vec2 v) { r->SetAnchoredPosition(v); }, to,
                     duration, snapping);
}

Tween SizeTo(SceneObject& o, Vec2 to, double duration, bool snapping) {
  RectTransform* r = RectOf(o, "a size tween");
  if (!r) return Tween();
  return Value<Vec2>(o, [r] { return r->sizeDelta(); }, [r](Vec2 v) { r->SetSizeDelta(v); }, to, duration, snapping);
}

Tween ScaleTo(SceneObject& o, Vec3 to, double duration) {
  SceneObject* p = &o;
  return Value<Vec3>(o, [p] { return T(p)->localScale(); }, [p](Vec3 v) { T(p)->SetLocalScale(v); }, to, duration,
                     false);
}

Tween ScaleTo(SceneObject& o, float to, double duration) { return ScaleTo(o, Vec3(to, to, to), duration); }

// Fast takes the short way round; another mode hands the angles on as given. The fix is passed as
// a function because it needs the start angles, which are not read here.
Tween RotateTo(SceneObject& o, Vec3 euler, double duration, RotateMode mode) {
  SceneObject* p = &o;
  return Value<Vec3>(o, [p] { return T(p)->eulerAngles(); }, [p](Vec3 v) { T(p)->SetEulerAngles(v); }, euler,
                     duration, false, mode == RotateMode::Fast ? &ShortestWay : nullptr);
}

Tween LocalRotateTo(SceneObject& o, Vec3 euler, double duration, RotateMode mode) {
  SceneObject* p = &o;
  return Value<Vec3>(o, [p] { return T(p)->localEulerAngles(); }, [p](Vec3 v) { T(p)->SetLocalEulerAngles(v); },
                     euler, duration, false, mode == RotateMode::Fast ? &ShortestWay : nullptr);
}

Tween JumpTo(SceneObject& o, Vec3 to, float power, int jumps, double duration, bool local, bool snapping) {
  TweenRunner& runner = o.context().tweens();
  SceneObject* p = &o;
  // The choice of space is captured by value in both lambdas, so reading and writing use the same
  // one for the tween's whole life.
  std::function<Vec3()> get = [p, local] { return local ? T(p)->localPosition() : T(p)->position(); };
  std::function<void(Vec3)> set = [p, local](Vec3 v) { local ? T(p)->SetLocalPosition(v) : T(p)->SetPosition(v); };
  auto t = std::make_unique<JumpTween>(runner, runner.defaultEase(), std::move(get), std::move(set), to, power, jumps,
                                       duration);
  t->SetSnapping(snapping);
  return runner.Add(std::move(t), &o);
}

// Works on localPosition, so strength is in local units. The runner's default ease is not used
// here: ShakeTween starts out Linear, and SetEase on the handle can change that.
Tween ShakePosition(SceneObject& o, double duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
  TweenRunner& runner = o.context().tweens();
  SceneObject* p = &o;
  return runner.Add(std::make_unique<ShakeTween>(
                        runner, [p] { return T(p)->localPosition(); }, [p](Vec3 v) { T(p)->SetLocalPosition(v); },
                        duration, strength, vibrato, randomness, snapping, fadeOut),
                    &o);
}

}  // namespace engine
