/*
 * Places a local rectangle on the screen in two equivalent forms: four transformed corners, and an
 * unrotated rectangle with an angle and a flip, derived from those corners.
 */
#include "engine/ui/draw_context.hpp"

#include <cmath>

#include "engine/ui/draw_item.hpp"

namespace engine {

void DrawContext::Place(DrawItem& item, Rect local) const {
  // Local y points up, so the picture's top edge is at y + height.
  const Vec2 lc[4] = {{local.x, local.y + local.height},
                      {local.x + local.width, local.y + local.height},
                      {local.x + local.width, local.y},
                      {local.x, local.y}};
  for (int i = 0; i < 4; ++i) item.corners[i] = mapping->WorldToScreen(toWorld.Apply(Vec3(lc[i])).xy());
  Vec2 tl = item.corners[0], tr = item.corners[1], br = item.corners[2], bl = item.corners[3];
  Vec2 top = tr - tl, side = bl - tl;
  // On the screen (y down) an unmirrored picture runs clockwise: top-left, top-right, bottom-right.
  float turn = top.x * side.y - top.y * side.x;
  // When mirrored, the angle is measured from top-right to top-left, so a picture flipped left to
  // right gets flipX and angle 0.
  bool mirrored = turn < 0;
  Vec2 x_axis = mirrored ? tl - tr : top;
  item.angle = std::atan2(x_axis.y, x_axis.x) / kDegToRad;
  if (std::fabs(item.angle) < 1e-4f) item.angle = 0;
  item.flipX = mirrored;
  // An upside-down mirroring comes out as flipX turned by 180 degrees, so flipY is not needed.
  item.flipY = false;
  float w = top.Length(), h = side.Length();
  Vec2 centre = (tl + br) * 0.5f;
  item.dest = {centre.x - w / 2, centre.y - h / 2, w, h};
}

}  // namespace engine
