/*
 * Computes a rectangle's size from a content ratio and a reference rectangle, falling back to one
 * of two rules: match the width or match the height.
 */
#include "common/keep_ratio.hpp"

#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"

namespace Orvik::Common {

engine::RectTransform& KeepRatio::RectTrans() {
  if (!rectTrans) rectTrans = object().rectTransform() ? object().rectTransform() : &object().AddRectTransform();
  return *rectTrans;
}

void KeepRatio::Resize() {
  engine::RectTransform& rect = RectTrans();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  engine::SceneObject* sample = sampleRect.get();
  if (!sample || !sample->rectTransform()) return;
  const float x = size.x, y = size.y;
  // A picture that has not arrived has no size: keep the rectangle as it is.
  if (!(x > 0) || !(y > 0)) return;
  const engine::Vec2 ref = sample->rectTransform()->size();
  const float W = ref.x, H = ref.y;
  if (!(W > 0) || !(H > 0)) return;
  Mode use = mode;
  // For content 100 x 200 and a reference 100 x 100, FullSample compares 2 > 1 and takes the
  // width, giving 100 x 200; FullObject compares 0.5 > 1 and takes the height, giving 50 x 100.
  if (mode == Mode::FullSample) use = y / x > H / W ? Mode::FullWidth : Mode::FullHeight;
  if (mode == Mode::FullObject) use = x / y > W / H ? Mode::FullWidth : Mode::FullHeight;
  rect.SetSizeDelta(use == Mode::FullWidth ? engine::Vec2{W, W / x * y} : engine::Vec2{H / y * x, H});
}

void KeepRatio::Start() {
  if (playAwake) Resize();
}

}  // namespace Orvik::Common
