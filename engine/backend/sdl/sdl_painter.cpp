#include "engine/backend/sdl/sdl_painter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/backend/sdl/sdl_item_values.hpp"
#include "engine/backend/sdl/software_blend.hpp"
#include "engine/image/texture.hpp"
#include "engine/ui/draw_item.hpp"
#include "engine/ui/text.hpp"

namespace engine {

namespace {
using sdl_item::Channel;
using sdl_item::IsRadial;
using sdl_item::ToSdl;
SDL_RendererFlip Flip(const DrawItem& item) {
  int f = SDL_FLIP_NONE;
  if (item.flipX) f |= SDL_FLIP_HORIZONTAL;
  if (item.flipY) f |= SDL_FLIP_VERTICAL;
  return static_cast<SDL_RendererFlip>(f);
}
}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, Log& log, std::filesystem::path fontFile, bool software)
    : renderer_(renderer),
      textures_(renderer, log, software),
      text_(renderer, std::move(fontFile), log),
      transforms_(renderer),
      shapes_(renderer),
      software_(software) {}

SdlPainter::~SdlPainter() {
  if (scratch_) SDL_FreeSurface(scratch_);
}

void SdlPainter::EndFrame() {
  if (!scratch_used_ && scratch_) {  // held only while a stretched picture fades
    SDL_FreeSurface(scratch_);
    scratch_ = nullptr;
  }
  scratch_used_ = false;
  // A sprite animation's frames come round within a second (Kiblo's idle: 12 at 16 a
  // second): their copies outlive a cycle, so they are made once, not on every lap.
  constexpr int kKeepFrames = 60;
  transforms_.Sweep(kKeepFrames);
  textures_.Sweep(kKeepFrames);
  text_.Sweep();
}

bool SdlPainter::ShapeOf(const DrawItem& item, uint64_t picture, SdlTransformCache::Shape& out) {
  SDL_Rect src{static_cast<int>(std::lround(item.sourceRect.x)), static_cast<int>(std::lround(item.sourceRect.y)),
               static_cast<int>(std::lround(item.sourceRect.width)),
               static_cast<int>(std::lround(item.sourceRect.height))};
  int w = static_cast<int>(std::lround(item.dest.width)), h = static_cast<int>(std::lround(item.dest.height));
  int angle = static_cast<int>(std::lround(std::fmod(item.angle, 360.0f) * 100));
  if (angle == 0 && !item.flipX && !item.flipY && w == src.w && h == src.h) return false;  // a plain copy already
  out = {picture, src, w, h, angle, item.flipX, item.flipY};
  return true;
}

SDL_Rect SdlPainter::CopyPlace(const DrawItem& item, const SdlTransformCache::Copy& copy) {
  // The shaped copy's box is centred where the item's rectangle is; the copy holds `part` of it.
  const Rect& d = item.dest;
  return {static_cast<int>(std::lround(d.x + d.width / 2 - static_cast<float>(copy.width) / 2)) + copy.part.x,
          static_cast<int>(std::lround(d.y + d.height / 2 - static_cast<float>(copy.height) / 2)) + copy.part.y,
          copy.part.w, copy.part.h};
}

bool SdlPainter::Clip(SDL_Rect& clip) const {
  if (!target_ || SDL_GetRenderTarget(renderer_)) return false;
  clip = {0, 0, target_->w, target_->h};
  if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
  return true;
}

bool SdlPainter::FillBlended(const DrawItem& item, SDL_Color c) {
  // A dimming layer over the whole screen (a popup's) is filled by hand, the same to the
  // bit as SDL's blended fill and several times faster; only where it covers the clip, so
  // that how SDL rounds its edges never matters.
  SDL_Rect clip;
  if (!Clip(clip)) return false;
  const Rect& d = item.dest;
  if (d.x > static_cast<float>(clip.x) - 1 || d.y > static_cast<float>(clip.y) - 1 ||
      d.x + d.width < static_cast<float>(clip.x + clip.w) + 1 || d.y + d.height < static_cast<float>(clip.y + clip.h) + 1)
    return false;
  SDL_RenderFlush(renderer_);  // what was drawn before it lies under it
  return SoftwareBlend::Fill(target_, clip, c.r, c.g, c.b, c.a);
}

void SdlPainter::Paint(const DrawItem& item) {
  if (item.color.a <= 0) return;
  if (item.kind == DrawKind::Text) return PaintText(item);
  if (!item.texture && item.source == DrawSource::Particle) return shapes_.Disc(item);
  PaintQuad(item);
}

void SdlPainter::Keep(const DrawItem& item) {
  if (item.kind == DrawKind::Text) {
    text_.Keep(Text::ShownText(item.text, item.richText, item.visibleCharacters), item.fontPixels,
               item.dest.width, item.alignment);
  } else if (item.texture) {
    SdlTransformCache::Shape shape;
    const uint64_t picture = textures_.Id(item.texture);
    const bool shaped = software_ && picture && ShapeOf(item, picture, shape) && transforms_.Keep(shape);
    if (!shaped) textures_.Keep(item.texture);  // on the screen as itself
  }
}

void SdlPainter::PaintQuad(const DrawItem& item) {
  SDL_Color c = ToSdl(item.color);
  SDL_FRect dst = ToSdl(item.dest);
  if (!item.texture) {
    if (IsRadial(item.fill.method)) return shapes_.Radial(item, nullptr);
    if (item.angle == 0) {
      if (c.a < 255 && FillBlended(item, c)) return;
      SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    }
    return shapes_.Radial(item, nullptr);  // a turned solid quad: the same triangles, fully covered
  }
  if (IsRadial(item.fill.method)) {
    if (SDL_Texture* tex = textures_.Get(item.texture)) shapes_.Radial(item, tex);
    return;
  }
  SDL_Rect src{static_cast<int>(std::lround(item.sourceRect.x)), static_cast<int>(std::lround(item.sourceRect.y)),
               static_cast<int>(std::lround(item.sourceRect.width)),
               static_cast<int>(std::lround(item.sourceRect.height))};
  if (src.w <= 0 || src.h <= 0) {
    textures_.Id(item.texture);  // still on the screen, as far as its copy goes
    return;
  }
  SdlTransformCache::Shape shape;
  if (software_) {
    // Drawn from its shaped copy, the picture's own copy is not needed (nor uploaded).
    const uint64_t picture = textures_.Id(item.texture);
    if (picture && ShapeOf(item, picture, shape)) {
      // A turned picture is drawn straight into the target the first time its shape is seen:
      // one that turns on every frame (a swaying balloon) never makes a copy.
      const bool white = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
      const bool direct = target_ && white && shape.angle != 0 && !SDL_GetRenderTarget(renderer_);
      bool made = false;
      // The part of an upright copy's box that is on the screen (a large one keeps only that).
      SDL_Rect visible{0, 0, 0, 0};
      int screen_w = 0, screen_h = 0;
      if (shape.angle == 0 && SDL_GetRendererOutputSize(renderer_, &screen_w, &screen_h) == 0) {
        const SDL_Rect box{static_cast<int>(std::lround(dst.x + dst.w / 2 - static_cast<float>(shape.width) / 2)),
                           static_cast<int>(std::lround(dst.y + dst.h / 2 - static_cast<float>(shape.height) / 2)),
                           shape.width, shape.height};
        const SDL_Rect screen{0, 0, screen_w, screen_h};
        if (SDL_IntersectRect(&box, &screen, &visible)) {
          visible.x -= box.x;
          visible.y -= box.y;
        }
      }
      SdlTransformCache::Copy copy = transforms_.Find(
          shape,
          [&] {
            made = true;
            return textures_.Get(item.texture);
          },
          visible.w > 0 ? &visible : nullptr, direct,
          [&](int w, int h, const SDL_Rect& part) { return textures_.Scaled(item.texture, shape.source, w, h, &part); });
      if (direct && !copy.texture && copy.width > 0) {
        if (SDL_Texture* from = textures_.Get(item.texture)) {
          SDL_RenderFlush(renderer_);  // what was drawn before it lies under it
          SDL_Rect clip;
          if (Clip(clip) && transforms_.DrawTurned(shape, from, target_, CopyPlace(item, copy), clip)) return;
        }
        // It cannot be drawn straight: from its copy after all.
        copy = transforms_.Find(shape, [&] {
          made = true;
          return textures_.Get(item.texture);
        });
      }
      // A large picture drawn only in shaped copies needs its own copy no longer.
      if (made && copy.texture) textures_.LetGoLarge(item.texture);
      if (copy.texture) {
        // An opaque picture, upright and untinted, is copied without blending: the same pixels, faster.
        const bool plain = shape.angle == 0 && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 &&
                           textures_.Opaque(item.texture);
        SDL_Rect at = CopyPlace(item, copy);
        if (BlendByHand(copy.texture, at, c, nullptr, plain)) return;
        SDL_SetTextureBlendMode(copy.texture, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(copy.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(copy.texture, c.a);
        SDL_RenderCopy(renderer_, copy.texture, nullptr, &at);
        return;
      }
    }
  }
  SDL_Texture* tex = textures_.Get(item.texture);
  if (!tex) return;
  if (software_ && item.angle == 0 && !item.flipX && !item.flipY) {
    // SDL's software renderer places a copy at the whole pixels its rectangle truncates to;
    // at the picture's own size it is blended by hand.
    const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
    if (at.w == src.w && at.h == src.h && BlendByHand(tex, at, c, &src)) return;
  }
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  // The rotate path costs several times a plain scaled copy in software: only when needed.
  if (item.angle == 0 && !item.flipX && !item.flipY)
    SDL_RenderCopyF(renderer_, tex, &src, &dst);
  else
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, item.angle, nullptr, Flip(item));
}

bool SdlPainter::BlendByHand(SDL_Texture* copy, const SDL_Rect& at, SDL_Color tint, const SDL_Rect* part,
                             bool plain) {
  SDL_Rect clip;
  Uint32 format = 0;
  int access = 0, tw = 0, th = 0;
  if (!Clip(clip) || SDL_QueryTexture(copy, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
      access != SDL_TEXTUREACCESS_STREAMING)
    return false;
  const SDL_Rect from = part ? *part : SDL_Rect{0, 0, tw, th};
  if (from.x < 0 || from.y < 0 || from.x + from.w > tw || from.y + from.h > th || from.w != at.w || from.h != at.h)
    return false;
  const int w = at.w, h = at.h;
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(copy, nullptr, &locked, &pitch) != 0) return false;
  const void* pixels = static_cast<const Uint8*>(locked) + static_cast<ptrdiff_t>(from.y) * pitch + from.x * 4;
  SDL_RenderFlush(renderer_);  // what was drawn before it lies under it
  // SDL blends an untinted picture and a tinted one with different roundings.
  const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  const bool done = plain   ? SoftwareBlend::Copied(target_, {at.x, at.y}, w, h, pixels, pitch, clip)
                    : white ? SoftwareBlend::Blended(target_, {at.x, at.y}, w, h, pixels, pitch, clip)
                            : SoftwareBlend::Tinted(target_, {at.x, at.y}, w, h, pixels, pitch, clip, tint);
  SDL_UnlockTexture(copy);
  return done;
}

SdlTextCache::Label SdlPainter::LabelOf(const DrawItem& item, Rect& where) {
  std::string shown = Text::ShownText(item.text, item.richText, item.visibleCharacters);
  float scale = 1;
  SdlTextCache::Label label = text_.Get(shown, item.fontPixels, item.dest.width, item.alignment, &scale);
  const Rect& d = item.dest;
  float w = static_cast<float>(label.width) * scale, h = static_cast<float>(label.height) * scale;
  int a = static_cast<int>(item.alignment);
  int column = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
  where = {d.x + (d.width - w) * 0.5f * static_cast<float>(column), d.y + (d.height - h) * 0.5f * static_cast<float>(row),
           w, h};
  return label;
}

void SdlPainter::PaintText(const DrawItem& item) {
  Rect where;
  SdlTextCache::Label label = LabelOf(item, where);
  if (!label.texture) return;
  const Rect& d = item.dest;
  const float x = where.x, y = where.y;
  SDL_FRect dst = ToSdl(where);
  SDL_Color c = ToSdl(item.color);
  SDL_SetTextureColorMod(label.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(label.texture, c.a);
  if (item.angle == 0) {
    SDL_RenderCopyF(renderer_, label.texture, nullptr, &dst);
  } else {
    SDL_FPoint pivot{d.x + d.width / 2 - x, d.y + d.height / 2 - y};  // the label turns with its rectangle
    SDL_RenderCopyExF(renderer_, label.texture, nullptr, &dst, item.angle, &pivot, SDL_FLIP_NONE);
  }
}

void SdlPainter::PaintPicture(const std::shared_ptr<Texture>& texture, Rect where, float alpha) {
  SDL_Texture* tex = textures_.Get(texture);
  if (!tex || alpha <= 0) return;
  // Fading at its own size (a video ending), it is blended by hand: SDL's faded copy costs
  // several times more. Whole pixels only, so that SDL's rounding of the place never matters.
  const Uint8 a = Channel(alpha);
  SDL_Rect clip;
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  // Stretched (a large window's video), SDL's stretch without blending into a scratch
  // picture is blended by hand the same way.
  auto whole = [](float v) { return v == std::floor(v); };
  if (a < 255 && Clip(clip) && SDL_QueryTexture(tex, &format, &access, &w, &h) == 0 &&
      format == SDL_PIXELFORMAT_ARGB8888 && access == SDL_TEXTUREACCESS_STREAMING && whole(where.width) &&
      whole(where.height) && whole(where.x) && whole(where.y)) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) {
      SDL_RenderFlush(renderer_);  // what was drawn before it lies under it
      const SDL_Rect at{static_cast<int>(where.x), static_cast<int>(where.y), static_cast<int>(where.width),
                        static_cast<int>(where.height)};
      const bool done =
          at.w == w && at.h == h
              ? SoftwareBlend::Faded(target_, {at.x, at.y}, w, h, pixels, pitch, clip, a)
              : SoftwareBlend::FadedStretched(target_, at, w, h, pixels, pitch, clip, a, scratch_);
      scratch_used_ = scratch_used_ || (done && at.w != w);
      SDL_UnlockTexture(tex);
      if (done) return;
    }
  }
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, Channel(alpha));
  SDL_FRect dst = ToSdl(where);
  // An opaque picture (a video's frame) at full alpha blends to its own pixels: copied
  // without blending, the same pixels, and stretched several times faster.
  const bool plain = a == 255 && textures_.Opaque(texture);
  if (plain) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
  if (plain) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

}  // namespace engine
