#pragma once
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class RectTransform;
struct DrawContext;
struct DrawItem;

// Something a canvas draws in its object's rectangle: the base of images, raw images and
// texts. It also decides whether a pointer over it hits it. A graphic gives its object a
// rectangle transform when it wakes if the object had none.
class Graphic : public Component {
 public:
  Color color = Color::White();
  // Whether pointers hit it; off lets them through to what lies behind. Its colour's alpha
  // does not matter: a transparent graphic still catches pointers.
  bool raycastTarget = true;
  // Multiplied into the colour when drawn; set by a button for its pressed or disabled look.
  Color stateTint = Color::White();

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  RectTransform& rectTransform() const;

  // Called for a point inside the rectangle (in the object's local space): whether it takes
  // the hit. The rectangle test is already done; an image tests its pixels' alpha here.
  virtual bool HitTestLocal(Vec2 local, const Rect& rect) const;
  // Appends what it draws for the node described by `ctx`, in drawing order.
  virtual void AppendDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) const = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
