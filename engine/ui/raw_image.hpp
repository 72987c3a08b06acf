#pragma once
#include <memory>

#include "engine/image/texture.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

// A whole texture (a camera feed, a downloaded picture) drawn in the object's rectangle.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  // The part of the texture shown, in fractions of it, (0,0) its bottom-left corner.
  Rect uvRect{0, 0, 1, 1};

  void AppendDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) const override;
};

}  // namespace engine
