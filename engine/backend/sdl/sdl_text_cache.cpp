/*
 * Renders strings with SDL_ttf into white textures and keeps them by size, wrapping width,
 * horizontal alignment and text. Get looks a label up and renders it on a miss, opening the font
 * size it needs; Keep only refreshes a label's age. Both stamp labels with `frame_`, which Sweep
 * alone advances, so Sweep has to run once per frame for ages to mean frames. Measure shares the
 * opened fonts but neither reads nor adds labels, and works at the exact font size instead of a
 * rounded one.
 */
#include "engine/backend/sdl/sdl_text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "engine/log/log.hpp"
#include "engine/ui/text.hpp"

namespace engine {

namespace {

// Only the horizontal part matters to SDL_ttf, so upper, middle and lower variants share one
// cached label.
int HorizontalAlign(TextAlignment a) {
  switch (a) {
    case TextAlignment::UpperCenter:
    case TextAlignment::MiddleCenter:
    case TextAlignment::LowerCenter:
      return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight:
      return TTF_WRAPPED_ALIGN_RIGHT;
    default:
      return TTF_WRAPPED_ALIGN_LEFT;
  }
}
}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, Log& log)
    : renderer_(renderer), font_file_(std::move(fontFile)), log_(log) {}

// Fonts are closed before TTF_Quit, which must come last. The renderer must still exist here,
// since destroying it frees its textures too.
SdlTextCache::~SdlTextCache() {
  for (auto& [key, e] : labels_)
    if (e.label.texture) SDL_DestroyTexture(e.label.texture);
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  if (ttf_ready_) TTF_Quit();
}


// Const because Measure needs it; the font state is mutable. The cache owns the returned font, and
// a later Sweep may close it. One failure makes every later call return null, even for sizes
// already open, so the error is logged once rather than on each label.
TTF_Font* SdlTextCache::Font(int pixels) const {
  if (font_file_.empty() || font_failed_) return nullptr;
  auto it = fonts_.find(pixels);
  if (it != fonts_.end()) return it->second;
  if (!ttf_ready_) {  // SDL_ttf counts its users: each cache starts and stops it once
    if (TTF_Init() != 0) {
      log_.Error(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
      font_failed_ = true;
      return nullptr;
    }
    ttf_ready_ = true;
  }
  TTF_Font* f = TTF_OpenFont(font_file_.c_str(), pixels);
  if (!f) {
    log_.Error("Cannot open the font " + font_file_.string() + ": " + TTF_GetError() + "; text is not drawn");
    font_failed_ = true;
    return nullptr;
  }
  fonts_[pixels] = f;
  return f;
}

int SdlTextCache::RenderedSize(float pixels) {
  constexpr double kStep = 1.06;
  double p = std::clamp(static_cast<double>(pixels), 1.0, 512.0);
  if (p <= 16) return static_cast<int>(std::lround(p));  // small text: every pixel size is its own
  // Rounds to the nearest power of 1.06: 29 and 30 both give step 58, 1.06^58 = 29.36, so both
  // render at 29 and the 30 is drawn scaled by 30/29.
  double steps = std::round(std::log(p) / std::log(kStep));
  return std::clamp(static_cast<int>(std::lround(std::pow(kStep, steps))), 1, 512);
}

// The text goes last, after the numbers, so colons inside it cannot make two different keys equal.
std::string SdlTextCache::Key(const std::string& text, int size, float wrapWidth, TextAlignment alignment) {
  int wrap = std::max(0, static_cast<int>(std::ceil(wrapWidth)));
  return std::to_string(size) + ':' + std::to_string(wrap) + ':' + std::to_string(HorizontalAlign(alignment)) + ':' +
         text;
}

// Has to build the same key as Get, including the division of the wrapping width by the scale, or
// the label ages and is released while still on the screen.
void SdlTextCache::Keep(const std::string& text, float pixels, float wrapWidth, TextAlignment alignment) {
  int size = RenderedSize(pixels);
  float scale = pixels / static_cast<float>(size);
  auto it = labels_.find(Key(text, size, wrapWidth / scale, alignment));
  if (it != labels_.end()) it->second.lastUsed = frame_;
}

// Finds the smallest rectangle holding every pixel whose alpha is not zero.
void SdlTextCache::Ink(SDL_Surface* s, Label& label) {
  label.inkX = 0, label.inkY = 0, label.inkWidth = s->w, label.inkHeight = s->h;  // when it cannot be read
  if (!s->format || s->format->BytesPerPixel != 4 || !s->format->Amask || SDL_LockSurface(s) != 0) return;
  const Uint32 amask = s->format->Amask;
  int x0 = s->w, y0 = s->h, x1 = 0, y1 = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
    int first = 0, last = s->w - 1;
    while (first < s->w && !(row[first] & amask)) ++first;
    // A clear row is skipped here, which also guarantees that the scan from the right below stops
    // at a pixel with ink.
    if (first == s->w) continue;
    while (!(row[last] & amask)) --last;
    // `x1` and `y1` are exclusive: ink in columns 3 to 7 gives x0 = 3, x1 = 8 and a width of 5.
    x0 = std::min(x0, first), x1 = std::max(x1, last + 1), y0 = std::min(y0, y), y1 = y + 1;
  }
  SDL_UnlockSurface(s);
  if (x1 <= x0) x0 = y0 = x1 = y1 = 0;  // no ink at all
  label.inkX = x0, label.inkY = y0, label.inkWidth = x1 - x0, label.inkHeight = y1 - y0;
}

// The returned label borrows its texture from the cache: the caller must not destroy it, nor hold
// it past a Sweep that may release it.
SdlTextCache::Label SdlTextCache::Get(const std::string& text, float pixels, float wrapWidth,
                                      TextAlignment alignment, float* scale_out) {
  int size = RenderedSize(pixels);
  float scale = std::max(pixels, 1.0f) / static_cast<float>(size);
  if (scale_out) *scale_out = scale;
  if (text.empty() || !renderer_) return {};
  // Wrapped at the width the label will have once scaled.
  float wrap_at = wrapWidth / scale;
  // At 30 pixels and a wrapping width of 300, the text is rendered at size 29 and wrapped at about
  // 290, which scales back to 300.
  std::string key = Key(text, size, wrap_at, alignment);
  auto it = labels_.find(key);
  if (it != labels_.end()) {
    it->second.lastUsed = frame_;
    return it->second.label;
  }
  Entry e;
  e.size = size;
  e.lastUsed = frame_;
  if (TTF_Font* font = Font(size)) {
    // Alignment is state of the font, shared by all labels of that size, so it is set before each
    // rendering.
    TTF_SetFontWrappedAlign(font, HorizontalAlign(alignment));
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(0, static_cast<int>(std::ceil(wrap_at)))));
    if (s) {
      e.label.texture = SDL_CreateTextureFromSurface(renderer_, s);
      e.label.width = s->w;
      e.label.height = s->h;
      Ink(s, e.label);
      SDL_FreeSurface(s);
      if (e.label.texture) SDL_SetTextureBlendMode(e.label.texture, SDL_BLENDMODE_BLEND);
    }
  }
  // A label that could not be rendered is stored too, without texture, so it is not tried again on
  // every frame it is asked for.
  labels_.emplace(std::move(key), e);
  return e.label;
}

void SdlTextCache::Sweep(int keepFrames) {
  ++frame_;
  std::set<int> sizes;
  for (auto it = labels_.begin(); it != labels_.end();) {
    // With keepFrames = 2, a label last used at frame 5 survives the sweeps to 6 and 7 and goes at
    // 8, where its age is 3.
    if (frame_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames)) {
      if (it->second.label.texture) SDL_DestroyTexture(it->second.label.texture);
      it = labels_.erase(it);
    } else {
      sizes.insert(it->second.size);
      ++it;
    }
  }
  // Runs after the labels are thinned out, so a size whose last label has just gone is closed now.
  // Sizes opened only by Measure are closed as well.
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    if (!sizes.count(it->first)) {
      TTF_CloseFont(it->second);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
}

Vec2 SdlTextCache::Measure(const Text& text, float maxWidth) const {
  std::string shown = Text::ShownText(text.text, text.richText, text.maxVisibleCharacters);
  TTF_Font* font = Font(std::max(1, text.fontSize));
  // Without a font the height falls back to one line of the font size, and the width to 0; empty
  // text measures 0 by 0.
  if (!font || shown.empty()) return {0, shown.empty() ? 0.0f : static_cast<float>(text.fontSize)};
  int w = 0, h = 0;
  if (maxWidth > 0) {
    // Wrapped text is rendered just to learn its size; the pixels are thrown away.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::ceil(maxWidth)));
    if (s) {
      w = s->w;
      h = s->h;
      SDL_FreeSurface(s);
    }
  } else {
    TTF_SizeUTF8(font, shown.c_str(), &w, &h);
  }
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
