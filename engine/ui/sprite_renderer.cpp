/*
 * Emits one quad for a sprite, or nothing without one, and keeps the renderer in the registry
 * while it is enabled.
 */
#include "engine/ui/sprite_renderer.hpp"

#include "engine/ui/draw_context.hpp"
#include "engine/ui/draw_item.hpp"
#include "engine/ui/ui_registry.hpp"

namespace engine {

void SpriteRenderer::AppendDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) const {
  if (!sprite) return;
  DrawItem item;
  item.kind = DrawKind::Quad;
  item.source = DrawSource::Sprite;
  item.object = ctx.object;
  item.texture = sprite->texture;
  if (sprite->texture) {
    float th = static_cast<float>(sprite->texture->height());
    // Converts the rectangle from a bottom-up to a top-down y: with a texture 256 high, y 10 and
    // height 50 give 196.
    item.sourceRect = {sprite->rect.x, th - (sprite->rect.y + sprite->rect.height), sprite->rect.width,
                       sprite->rect.height};
  }
  item.color = color;
  item.color.a *= ctx.groupAlpha;
  item.sortingOrder = sortingOrder;
  // A flip mirrors the picture about the pivot, as a negative scale would.
  DrawContext flipped = ctx;
  // The mirror is the right-hand factor, so it applies in local space before the object's own
  // transform.
  flipped.toWorld = ctx.toWorld * Affine::TRS({}, {}, {flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f, 1});
  flipped.Place(item, bounds());
  out.push_back(std::move(item));
}

void SpriteRenderer::OnEnable() { UiRegistry::Of(*this).Register(*this); }
void SpriteRenderer::OnDisable() { UiRegistry::Of(*this).Unregister(*this); }

}  // namespace engine
