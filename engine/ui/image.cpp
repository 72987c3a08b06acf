/*
 * Turns a sprite into at most one quad and decides which points of it catch the pointer. Drawing
 * and hit testing both start from DrawnRect, so the margins left by preserveAspect neither draw
 * nor take hits. The fill affects drawing only; the hit test does not look at it.
 */
#include "engine/ui/image.hpp"

#include <algorithm>

#include "engine/scene/rect_transform.hpp"
#include "engine/ui/draw_context.hpp"
#include "engine/ui/draw_item.hpp"

namespace engine {

ImageFill Image::fill() const {
  if (type != ImageType::Filled) return {};
  return {fillMethod, fillOrigin, std::clamp(fillAmount, 0.0f, 1.0f), fillClockwise};
}

void Image::SetNativeSize() {
  if (auto& s = activeSprite()) rectTransform().SetSizeDelta(s->rect.size());
}

Rect Image::DrawnRect(const Rect& rect) const {
  const auto& s = activeSprite();
  if (!preserveAspect || !s || s->rect.width <= 0 || s->rect.height <= 0 || rect.width <= 0 || rect.height <= 0)
    return rect;
  float sprite_aspect = s->rect.width / s->rect.height;
  float w = rect.width, h = rect.height;
  // A 200 x 100 sprite (aspect 2) in a 300 x 300 rectangle: 1 > 2 fails, so h = 300 / 2 = 150,
  // with a margin of 75 below and above.
  if (w / h > sprite_aspect) w = h * sprite_aspect;
  else h = w / sprite_aspect;
  return {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
}

bool Image::HitTestLocal(Vec2 local, const Rect& rect) const {
  Rect drawn = DrawnRect(rect);
  if (!drawn.Contains(local)) return false;
  const auto& s = activeSprite();
  if (alphaHitTestMinimumThreshold <= 0 || !s || !s->texture || drawn.width <= 0 || drawn.height <= 0) return true;
  Vec2 f{(local.x - drawn.x) / drawn.width, (local.y - drawn.y) / drawn.height};
  // A point on the far edge gives a fraction of 1; the cap keeps the lookup just inside the
  // sprite.
  f = {std::clamp(f.x, 0.0f, 0.9999f), std::clamp(f.y, 0.0f, 0.9999f)};
  return s->AlphaAtFraction(f) >= alphaHitTestMinimumThreshold;
}

void Image::AppendDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) const {
  const auto& s = activeSprite();
  Rect local = DrawnRect(ctx.rect);
  Rect src{};
  DrawItem item;
  if (s && s->texture) {
    item.texture = s->texture;
    float th = static_cast<float>(s->texture->height());
    // The sprite's y counts from the texture's bottom, source rows from its top: at y 0 and height
    // 64 in a 256-high texture, the source starts at row 192.
    src = {s->rect.x, th - (s->rect.y + s->rect.height), s->rect.width, s->rect.height};
  }
  ImageFill f = fill();
  if (f.method != FillMethod::None && f.amount <= 0) return;
  float keep = f.amount;
  // Linear fills are cut here so backends only ever see radial ones. Source rows run
  // downwards, local y upwards.
  if (f.method == FillMethod::Horizontal) {
    bool from_right = f.origin % 2 != 0;
    if (from_right) {
      local.x += local.width * (1 - keep);
      src.x += src.width * (1 - keep);
    }
    local.width *= keep;
    src.width *= keep;
    f = {};
  } else if (f.method == FillMethod::Vertical) {
    bool from_top = f.origin % 2 != 0;
    // The top part keeps the first source rows and lifts the quad; the bottom part leaves the
    // quad's foot and skips rows. Keeping 0.25 of 100 rows from the bottom starts at row 75.
    if (from_top) local.y += local.height * (1 - keep);
    else src.y += src.height * (1 - keep);
    local.height *= keep;
    src.height *= keep;
    f = {};
  }
  item.kind = DrawKind::Quad;
  item.source = DrawSource::Image;
  item.object = ctx.object;
  item.sourceRect = src;
  item.fill = f;
  item.color = color * stateTint;
  item.color.a *= ctx.groupAlpha;
  item.sortingOrder = ctx.sortingOrder;
  ctx.Place(item, local);
  out.push_back(std::move(item));
}

}  // namespace engine
