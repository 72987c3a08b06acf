/*
 * Turns a photo into a small round picture and shows that in the photo's place. LateUpdate
 * compares the image's sprite with the one it handled last and calls Cut only when they differ,
 * because Cut averages pixels on the CPU. The result goes into the override sprite, so the sprite
 * being compared stays the original photo.
 */
#include "facecapture/face_mask.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/image.hpp"

std::shared_ptr<engine::Sprite> FaceMask::Cut(const engine::Sprite& photo, int maxSide, float ringWidth,
                                              engine::Color ringColor) {
  if (!photo.texture) return nullptr;
  const engine::Texture& texture = *photo.texture;
  const int rw = static_cast<int>(photo.rect.width), rh = static_cast<int>(photo.rect.height);
  const int side = std::min(rw, rh);
  if (side <= 0 || texture.width() <= 0 || texture.height() <= 0) return nullptr;
  const std::vector<uint8_t>& src = texture.pixels();
  // The centred square of the sprite's rectangle, in texture pixels from the top.
  const int left = static_cast<int>(photo.rect.x) + (rw - side) / 2;
  // Rows of the texture count from the top but the rectangle's y from the bottom, hence the flip.
  // A 480x640 photo filling its texture gives side 480, left 0 and top 640 - 0 - 640 + 80 = 80.
  const int top = texture.height() - static_cast<int>(photo.rect.y) - rh + (rh - side) / 2;
  const int n = std::max(1, std::min(side, maxSide));
  std::vector<uint8_t> out(static_cast<size_t>(n) * n * 4, 0);
  const float radius = n / 2.0f, ring = radius * (1 - std::clamp(ringWidth, 0.0f, 1.0f));
  for (int y = 0; y < n; ++y) {
    // Each block ends where the next begins, so no source row is skipped or used twice: with side
    // 480, n 256 and top 0, output row 0 averages row 0, and output row 1 averages rows 1 and 2.
    const int y0 = top + y * side / n, y1 = std::max(y0 + 1, top + (y + 1) * side / n);
    for (int x = 0; x < n; ++x) {
      const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float cover = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);  // a one-pixel soft edge
      if (cover <= 0) continue;
      // The mean of the source pixels under this one: a smooth picture when scaled down.
      const int x0 = left + x * side / n, x1 = std::max(x0 + 1, left + (x + 1) * side / n);
      uint32_t sum[4] = {0, 0, 0, 0}, count = 0;
      for (int sy = std::max(0, y0); sy < std::min(y1, texture.height()); ++sy)
        for (int sx = std::max(0, x0); sx < std::min(x1, texture.width()); ++sx) {
          const uint8_t* p = &src[(static_cast<size_t>(sy) * texture.width() + sx) * 4];
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
          ++count;
        }
      float rgba[4];
      // A block wholly outside the texture has count 0 and gives zeros instead of a division by
      // zero.
      for (int c = 0; c < 4; ++c) rgba[c] = count ? sum[c] / (255.0f * count) : 0;
      const float ringMix = ringColor.a * std::clamp(d - ring + 0.5f, 0.0f, 1.0f);
      const float ringRgb[3] = {ringColor.r, ringColor.g, ringColor.b};
      uint8_t* o = &out[(static_cast<size_t>(y) * n + x) * 4];
      for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(std::lround(255 * (rgba[c] + (ringRgb[c] - rgba[c]) * ringMix)));
      // The larger alpha keeps the ring visible where the photo itself is transparent.
      o[3] = static_cast<uint8_t>(std::lround(255 * cover * std::max(rgba[3], ringMix)));
    }
  }
  return engine::Sprite::FromTexture(std::make_shared<engine::Texture>(n, n, std::move(out)), {0.5f, 0.5f},
                                     photo.pixelsPerUnit, "Round face");
}

void FaceMask::LateUpdate() {
  if (!image) return;
  const std::shared_ptr<engine::Sprite>& photo = image->sprite;
  // cutFrom_ starts null, so cut_ is what lets a first pass without a photo through to switch the
  // image off.
  if (cut_ && photo == cutFrom_) return;
  cut_ = true;
  cutFrom_ = photo;
  image->overrideSprite = photo ? Cut(*photo, MaxSide, ringWidth, ringColor) : nullptr;
  image->preserveAspect = true;
  // Without a photo nothing shows (an image without a sprite would be a white square).
  image->SetEnabled(image->overrideSprite != nullptr);
  if (!photo) return;
  const float shorter = std::min(photo->rect.width, photo->rect.height);
  if (shorter > 0) {
    // A 480x640 photo with diameter 100 gets scale 100 / 480, about 0.21; this relies on the
    // image's rectangle having the photo's pixel size.
    const float s = diameter / shorter;
    image->object().transform().SetLocalScale({s, s, 1});
  }
}
