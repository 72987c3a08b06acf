#include "engine/backend/sdl/sdl_frame_drawer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/image/texture.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/video/video_player.hpp"

namespace engine {

namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Whole-pixel rectangles.
bool Contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}
Rect Union(const Rect& a, const Rect& b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}
// `r` in whole pixels inside the screen (empty when outside).
Rect Clip(const Rect& r, int width, int height) {
  float x0 = std::max(0.0f, std::floor(r.x)), y0 = std::max(0.0f, std::floor(r.y));
  float x1 = std::min(static_cast<float>(width), std::ceil(r.x + r.width));
  float y1 = std::min(static_cast<float>(height), std::ceil(r.y + r.height));
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

// What of `r` lies outside `cover`, when that is a rectangle (the cover reaching across it
// from one side, or over all of it: empty); `r` as it is otherwise.
Rect Uncovered(const Rect& r, const Rect& cover) {
  const float r1x = r.x + r.width, r1y = r.y + r.height, c1x = cover.x + cover.width, c1y = cover.y + cover.height;
  const bool across = cover.x <= r.x && c1x >= r1x, down = cover.y <= r.y && c1y >= r1y;
  if (across && down) return {r.x, r.y, 0, 0};
  if (across && cover.y <= r.y && c1y > r.y) return {r.x, c1y, r.width, r1y - c1y};
  if (across && c1y >= r1y && cover.y < r1y) return {r.x, r.y, r.width, cover.y - r.y};
  if (down && cover.x <= r.x && c1x > r.x) return {c1x, r.y, r1x - c1x, r.height};
  if (down && c1x >= r1x && cover.x < r1x) return {r.x, r.y, cover.x - r.x, r.height};
  return r;
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
  return out;
}

// A picture of w x h as large as fits in `area`, centred.
Rect Fit(float w, float h, const Rect& area) {
  if (w <= 0 || h <= 0) return area;
  float s = std::min(area.width / w, area.height / h);
  return {area.x + (area.width - w * s) / 2, area.y + (area.height - h * s) / 2, w * s, h * s};
}
}  // namespace

std::vector<bool> SdlFrameDrawer::Hidden(const DrawList& list, const std::vector<Video>& videos, int width,
                                         int height) {
  // Only large pictures are worth asking about: the full-screen ones (a video, the intro
  // pictures lying on each other) are what hide others.
  const float large = static_cast<float>(width) * static_cast<float>(height) / 16;
  std::vector<Rect> covers;
  for (const Video& v : videos) {
    Rect r = painter_.OpaqueArea(v.player->texture(), v.where, v.player->targetCameraAlpha());
    if (r.width > 0) covers.push_back(r);
  }
  std::vector<bool> hidden(list.items.size(), false);
  for (size_t i = list.items.size(); i-- > 0;) {
    const DrawItem& item = list.items[i];
    const Rect b = Clip(FrameDiff::Bounds(item), width, height);
    if (b.width <= 0) continue;
    if (std::any_of(covers.begin(), covers.end(), [&](const Rect& c) { return Contains(c, b); })) {
      hidden[i] = true;
      continue;
    }
    if (b.width * b.height < large) continue;
    Rect r = painter_.OpaqueArea(item);
    if (r.width > 0) covers.push_back(r);
  }
  return hidden;
}

SdlFrameDrawer::SdlFrameDrawer(SDL_Renderer* renderer, Log& log, std::filesystem::path fontFile, bool software)
    : renderer_(renderer), painter_(renderer, log, std::move(fontFile), software) {}

std::vector<SDL_Rect> SdlFrameDrawer::Draw(World& world, int width, int height, bool partial) {
  const EngineContext& context = world.context();
  DrawList list = DrawList::Build(world);
  ScreenMapping mapping = Camera::MainMapping(context);
  Rect canvas = mapping.canvasScreenRect();
  Camera* camera = Camera::Main(context);
  Color background = camera ? camera->backgroundColor : Color::Black();

  std::vector<Video> videos;
  std::vector<FrameDiff::Overlay> overlays;
  for (VideoPlayer* v : world.FindObjectsOfType<VideoPlayer>()) {
    if (!v->isActiveAndEnabled() || v->renderMode() != VideoRenderMode::CameraNearPlane || !v->hasFrame() ||
        !v->texture() || v->targetCameraAlpha() <= 0)
      continue;
    const Texture& t = *v->texture();
    Rect where = Fit(static_cast<float>(t.width()), static_cast<float>(t.height()), canvas);
    videos.push_back({v, where});
    overlays.push_back({&t, t.version(), where, v->targetCameraAlpha()});
  }

  // An item wholly under an opaque picture (a full-screen ad over the swaying balloons) shows
  // nothing of itself, however it changes: only what shows is compared with the last frame.
  const std::vector<bool> hidden = Hidden(list, videos, width, height);
  // Likewise the part of an item under the opaque core of one drawn after it (balloons
  // swaying under a popup's frame): those pixels are the core's, on this frame as on the last.
  // Only large pictures are asked about, as in Hidden.
  std::vector<std::pair<size_t, Rect>> cores;
  const float large = static_cast<float>(width) * static_cast<float>(height) / 16;
  for (size_t i = 0; i < list.items.size(); ++i) {
    if (hidden[i] || !list.items[i].texture || list.items[i].dest.width * list.items[i].dest.height < large) continue;
    if (Rect core = painter_.OpaqueCore(list.items[i]); core.width > 0 && core.height > 0) cores.push_back({i, core});
  }
  auto shown_bounds = [&](const DrawItem& item, size_t index) {
    Rect b = painter_.Bounds(item);
    for (const auto& [i, core] : cores)
      if (i > index) b = Uncovered(b, core);
    return b;
  };
  std::vector<Rect> changed;
  if (std::find(hidden.begin(), hidden.end(), true) == hidden.end()) {
    changed = diff_.Update(list, overlays, width, height, background, [&](const DrawItem& item) {
      return shown_bounds(item, static_cast<size_t>(&item - list.items.data()));
    });
  } else {
    DrawList shown;
    std::vector<size_t> index;
    for (size_t i = 0; i < list.items.size(); ++i)
      if (!hidden[i]) shown.items.push_back(list.items[i]), index.push_back(i);
    changed = diff_.Update(shown, overlays, width, height, background, [&](const DrawItem& item) {
      return shown_bounds(item, index[static_cast<size_t>(&item - shown.items.data())]);
    });
  }
  if (changed.empty()) return {};
  SDL_Rect screen{0, 0, width, height};
  std::vector<SDL_Rect> areas;
  std::vector<Rect> bounds;
  if (partial) {
    bounds.reserve(list.items.size());
    // What SDL stretches or turns as it draws (labels, videos) comes out a little different
    // when clipped: an area that touches its ink takes it whole. A label is mostly clear
    // (as wide as its wrapping): one that only touches the clear part leaves it out.
    struct Loose {
      Rect ink, whole;
    };
    std::vector<Loose> loose;
    for (const DrawItem& item : list.items) {
      Rect ink, label;
      const bool text = painter_.TextBounds(item, ink, label);
      bounds.push_back(text ? ink : painter_.Bounds(item));
      if (item.kind == DrawKind::Text && item.color.a > 0)
        loose.push_back(text ? Loose{ink, label} : Loose{bounds.back(), bounds.back()});
    }
    for (const Video& v : videos) loose.push_back({v.where, v.where});
    // Merging grown areas can make one that touches another label: grown again until none does.
    std::vector<Rect> merged = changed;
    for (int round = 0;; ++round) {
      bool any = false;
      for (Rect& c : merged) {
        for (bool grown = true; grown;) {
          grown = false;
          for (const Loose& l : loose) {
            Rect in = Clip(l.whole, width, height);
            if (in.width <= 0 || !Overlaps(Clip(l.ink, width, height), c) || Contains(c, in)) continue;
            c = Union(c, in);
            grown = any = true;
          }
        }
      }
      if (round > 0 && !any) break;
      if (round == 8) {
        merged = {Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}};
        break;
      }
      merged = FrameDiff::Merge(merged, width, height);
    }
    for (const Rect& c : merged)
      areas.push_back({static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.width),
                       static_cast<int>(c.height)});
  } else {
    areas.push_back(screen);
  }
  SDL_Rect canvas_px{static_cast<int>(std::lround(canvas.x)), static_cast<int>(std::lround(canvas.y)),
                     static_cast<int>(std::lround(canvas.width)), static_cast<int>(std::lround(canvas.height))};

  // An item drawn in no area this frame still keeps its copies; one hidden under an opaque
  // picture is neither drawn nor kept.
  std::vector<bool> painted(list.items.size(), false);
  for (const SDL_Rect& area : areas) {
    Rect area_f{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                static_cast<float>(area.h)};
    pixels_drawn_ += static_cast<long long>(area.w) * area.h;
    SDL_Rect inside = Intersect(area, canvas_px);
    Rect inside_f{static_cast<float>(inside.x), static_cast<float>(inside.y), static_cast<float>(inside.w),
                  static_cast<float>(inside.h)};
    // Drawing starts from the last item that hides everything under it in the area (a
    // full-screen background): the fills and items before it would never be seen. A frame
    // drawn whole as a reference paints them all.
    size_t first = 0;
    bool covered = false;
    if (partial && inside.w > 0 && inside.h > 0)
      for (size_t i = list.items.size(); i-- > 0;) {
        if (!Overlaps(bounds[i], inside_f)) continue;
        if (painter_.Covers(list.items[i], inside)) {
          first = i, covered = true;
          break;
        }
      }
    // RenderClear ignores the clip rectangle, so the bars and the background are filled.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (!SDL_RectEquals(&inside, &area)) {
      SDL_RenderSetClipRect(renderer_, &area);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderFillRect(renderer_, &area);
    }
    if (inside.w <= 0 || inside.h <= 0) continue;
    SDL_RenderSetClipRect(renderer_, &inside);
    if (!covered) {
      SDL_SetRenderDrawColor(renderer_, Channel(background.r), Channel(background.g), Channel(background.b), 255);
      SDL_RenderFillRect(renderer_, &inside);
    }
    // A picture that hides everything under it in the area with nothing over it there but
    // a video fading out (the intro's end over the first intro picture) is drawn with the
    // video in one pass: each pixel written once, not copied and then blended over.
    size_t first_video = 0;
    if (covered && !hidden[first] && !videos.empty()) {
      bool alone = true;
      for (size_t i = first + 1; i < list.items.size() && alone; ++i)  // a clear one (the idle fader) draws nothing
        alone = hidden[i] || list.items[i].color.a <= 0 || !Overlaps(bounds[i], area_f);
      const Video& v = videos.front();
      if (alone &&
          painter_.PaintUnderPicture(list.items[first], v.player->texture(), v.where, v.player->targetCameraAlpha())) {
        painted[first] = true;
        first_video = 1;
        pixels_fused_ += static_cast<long long>(inside.w) * inside.h;
      }
    }
    for (size_t i = first + first_video; i < list.items.size(); ++i) {
      if (hidden[i] || (partial && !Overlaps(bounds[i], area_f))) continue;
      painter_.Paint(list.items[i]);
      painted[i] = true;
    }
    for (size_t k = first_video; k < videos.size(); ++k)
      painter_.PaintPicture(videos[k].player->texture(), videos[k].where, videos[k].player->targetCameraAlpha());
  }
  for (size_t i = 0; i < list.items.size(); ++i)
    if (!painted[i] && !hidden[i]) painter_.Keep(list.items[i]);
  SDL_RenderSetClipRect(renderer_, nullptr);
  painter_.EndFrame();
  ++frames_drawn_;
  return areas;
}

}  // namespace engine
