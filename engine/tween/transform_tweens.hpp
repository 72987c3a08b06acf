#pragma once
#include "engine/math/vec.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class SceneObject;

// How a rotation tween reaches its end angles.
enum class RotateMode {
  Fast,           // the shortest way round on each axis (never more than 180 degrees)
  FastBeyond360,  // straight from the start angles to the end angles, full turns included
};

// Tweens of a scene object's transform, played by the object's app. Each one targets the
// object (kill-by-target finds it; it stops quietly when the object is destroyed) and
// reads its start value when it starts moving. An object without a rectangle transform
// gets no anchored-position or size tween: a warning and an empty handle.
Tween MoveTo(SceneObject& object, Vec3 to, double duration, bool snapping = false);
Tween LocalMoveTo(SceneObject& object, Vec3 to, double duration, bool snapping = false);
Tween AnchorTo(SceneObject& object, Vec2 to, double duration, bool snapping = false);
Tween SizeTo(SceneObject& object, Vec2 to, double duration, bool snapping = false);
Tween ScaleTo(SceneObject& object, Vec3 to, double duration);
Tween ScaleTo(SceneObject& object, float to, double duration);
Tween RotateTo(SceneObject& object, Vec3 euler, double duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotateTo(SceneObject& object, Vec3 euler, double duration, RotateMode mode = RotateMode::Fast);
// Hops to `to` (world, or local when `local`): `jumps` hops `power` high, over `duration`.
Tween JumpTo(SceneObject& object, Vec3 to, float power, int jumps, double duration, bool local = false,
             bool snapping = false);
// Shakes the local position and brings it back (see ShakeTween). Linear unless eased.
Tween ShakePosition(SceneObject& object, double duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);

}  // namespace engine
