/*
 * Applies keyframed tracks to a tree of scene objects: for a given time it finds each track's
 * object by path, evaluates the curve and writes that one number into the matching channel of a
 * transform or colour. The other channels are read back and written unchanged.
 */
#include "engine/ui/animation_clip.hpp"

#include <algorithm>

#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/sprite_renderer.hpp"

namespace engine {

float AnimationClip::length() const {
  float l = 0;
  for (auto& t : tracks) l = std::max(l, t.curve.endTime());
  return l;
}

namespace {
void Write(SceneObject& o, AnimatedProperty p, float v) {
  Transform& t = o.transform();
  auto set_axis = [](Vec3 a, int axis, float value) {
    (axis == 0 ? a.x : axis == 1 ? a.y : a.z) = value;
    return a;
  };
  // The tests below rely on the enum's order, with three values each for position, scale and
  // rotation: ScaleY is 4, and 4 - 3 gives axis 1, which is y.
  int index = static_cast<int>(p);
  if (index <= static_cast<int>(AnimatedProperty::PositionZ)) {
    t.SetLocalPosition(set_axis(t.localPosition(), index, v));
  } else if (index <= static_cast<int>(AnimatedProperty::ScaleZ)) {
    t.SetLocalScale(set_axis(t.localScale(), index - 3, v));
  } else if (index <= static_cast<int>(AnimatedProperty::RotationZ)) {
    t.SetLocalEulerAngles(set_axis(t.localEulerAngles(), index - 6, v));
  } else {
    Color* c = nullptr;
    // A graphic wins over a sprite renderer when the object has both.
    if (auto* g = o.GetComponent<Graphic>()) c = &g->color;
    else if (auto* s = o.GetComponent<SpriteRenderer>()) c = &s->color;
    if (!c) return;
    switch (p) {
      case AnimatedProperty::ColorR: c->r = v; break;
      case AnimatedProperty::ColorG: c->g = v; break;
      case AnimatedProperty::ColorB: c->b = v; break;
      default: c->a = v; break;
    }
  }
}
}  // namespace

void AnimationClip::Sample(SceneObject& root, float t) const {
  // Tracks are written in order, so of two on the same property the later one wins.
  for (auto& track : tracks) {
    SceneObject* o = track.path.empty() ? &root : root.FindPath(track.path);
    if (o) Write(*o, track.property, track.curve.Evaluate(t));
  }
}

}  // namespace engine
