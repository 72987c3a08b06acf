#pragma once
#include <memory>

#include "engine/image/sprite.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image_fill.hpp"

namespace engine {

enum class ImageType { Simple, Filled };

// A sprite drawn in the object's rectangle, whole or filled part-way.
class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  // Shown instead of `sprite` while set (a button's sprite-swap look).
  std::shared_ptr<Sprite> overrideSprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;  // 0..1, used when type is Filled
  bool fillClockwise = true;
  // Keep the sprite's aspect: it is drawn as large as fits, centred in the rectangle.
  bool preserveAspect = false;
  // Pointers hit only where the sprite's alpha is at least this (0: the whole rectangle).
  float alphaHitTestMinimumThreshold = 0;

  const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
  // The fill as drawn: method None for a simple image.
  ImageFill fill() const;
  // Resizes the rectangle to the sprite's size in pixels.
  void SetNativeSize();
  // The part of `rect` the sprite covers (smaller than `rect` when preserveAspect is set).
  Rect DrawnRect(const Rect& rect) const;

  bool HitTestLocal(Vec2 local, const Rect& rect) const override;
  void AppendDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) const override;
};

}  // namespace engine
