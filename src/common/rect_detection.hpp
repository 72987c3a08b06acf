#pragma once
#include "engine/math/vec.hpp"

namespace engine {
class Transform;
}

namespace Orvik::ActionLib {

// A UI element's rectangle in world units, for testing where a dragged element is. The
// rectangle is centred on the element's world position whatever its pivot; its size is the
// element's size delta times the canvas scale.
class RectDetection {
 public:
  // x, y: the bottom-left corner.
  engine::Rect rect;
  float canvasScaler = 1;

  RectDetection(const engine::Transform& rectTrans, float scaler);
  // Converts again with the stored scale.
  void ChangeRect(const engine::Transform& rectTrans);

  // Left and bottom edges inside, right and top edges outside; z is ignored.
  bool CheckIn(engine::Vec3 pos) const;
  bool CheckIn(const engine::Transform& trans) const;
  // The nearest point of the rectangle (edges included); z unchanged.
  engine::Vec3 NearPos(engine::Vec3 pos) const;
};

}  // namespace Orvik::ActionLib
