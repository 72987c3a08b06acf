/*
 * Computes a world rectangle from an element's position and size, then tests points against that
 * copy. It does not follow the element, so ChangeRect must be called again after a move or resize.
 */
#include "common/rect_detection.hpp"

#include <algorithm>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace Orvik::ActionLib {

RectDetection::RectDetection(const engine::Transform& rectTrans, float scaler) : canvasScaler(scaler) {
  ChangeRect(rectTrans);
}

void RectDetection::ChangeRect(const engine::Transform& rectTrans) {
  const engine::RectTransform* rt = rectTrans.object().rectTransform();
  const engine::Vec2 size = rt ? rt->sizeDelta() : engine::Vec2{};
  const engine::Vec3 p = rectTrans.position();
  // A size delta of 100 by 40 at scale 0.5 and position (10, 20) gives a 50 by 20 rectangle with
  // its corner at (-15, 10).
  rect.width = size.x * canvasScaler;
  rect.height = size.y * canvasScaler;
  rect.x = p.x - rect.width / 2;
  rect.y = p.y - rect.height / 2;
}

bool RectDetection::CheckIn(engine::Vec3 pos) const {
  return rect.x <= pos.x && pos.x < rect.x + rect.width && rect.y <= pos.y && pos.y < rect.y + rect.height;
}

bool RectDetection::CheckIn(const engine::Transform& trans) const { return CheckIn(trans.position()); }

engine::Vec3 RectDetection::NearPos(engine::Vec3 pos) const {
  return {std::clamp(pos.x, rect.x, rect.x + rect.width), std::clamp(pos.y, rect.y, rect.y + rect.height), pos.z};
}

}  // namespace Orvik::ActionLib
