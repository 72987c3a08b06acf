/*
 * Draws the uvRect part of a texture as one quad stretched over the whole rectangle.
 */
#include "engine/ui/raw_image.hpp"

#include "engine/ui/draw_context.hpp"
#include "engine/ui/draw_item.hpp"

namespace engine {

void RawImage::AppendDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) const {
  DrawItem item;
  item.kind = DrawKind::Quad;
  item.source = DrawSource::RawImage;
  item.object = ctx.object;
  item.texture = texture;
  if (texture) {
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // uvRect counts from the bottom, source rows from the top: y 0 and height 0.25 of a 100-high
    // texture start at row 75.
    item.sourceRect = {uvRect.x * w, (1 - uvRect.y - uvRect.height) * h, uvRect.width * w, uvRect.height * h};
  }
  item.color = color * stateTint;
  item.color.a *= ctx.groupAlpha;
  item.sortingOrder = ctx.sortingOrder;
  ctx.Place(item, ctx.rect);
  out.push_back(std::move(item));
}

}  // namespace engine
