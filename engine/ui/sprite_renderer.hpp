#pragma once
#include <memory>
#include <vector>

#include "engine/image/sprite.hpp"
#include "engine/scene/component.hpp"

namespace engine {

struct DrawContext;
struct DrawItem;

// A sprite drawn in the world (outside canvases) at its object's transform, its size given
// by the sprite's pixels per unit. World sprites draw by sortingOrder, then hierarchy order,
// interleaved with canvases by their sort orders (a sprite draws under a canvas of the same
// order).
class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  int sortingOrder = 0;
  bool flipX = false, flipY = false;

  // The sprite's bounds in world units (before the object's transform); empty without one.
  Rect bounds() const { return sprite ? sprite->bounds() : Rect{}; }
  void AppendDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
