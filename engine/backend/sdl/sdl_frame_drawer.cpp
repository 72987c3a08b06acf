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

SdlFrameDrawer::SdlFrameDrawer(SDL_Renderer* renderer, Log& log, std::filesystem::path fontFile, bool software)
    : renderer_(renderer), painter_(renderer, log, std::move(fontFile), software) {}

std::optional<SDL_Rect> SdlFrameDrawer::Draw(World& world, int width, int height, bool partial) {
  const EngineContext& context = world.context();
  DrawList list = DrawList::Build(world);
  ScreenMapping mapping = Camera::MainMapping(context);
  Rect canvas = mapping.canvasScreenRect();
  Camera* camera = Camera::Main(context);
  Color background = camera ? camera->backgroundColor : Color::Black();

  struct Video {
    const VideoPlayer* player;
    Rect where;
  };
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

  std::optional<Rect> changed = diff_.Update(list, overlays, width, height, background);
  if (!changed) return std::nullopt;
  SDL_Rect screen{0, 0, width, height};
  SDL_Rect area = screen;
  if (partial) {
    SDL_Rect c{static_cast<int>(std::floor(changed->x)), static_cast<int>(std::floor(changed->y)),
               static_cast<int>(std::ceil(changed->width)) + 1, static_cast<int>(std::ceil(changed->height)) + 1};
    area = Intersect(c, screen);
  }
  Rect area_f{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
              static_cast<float>(area.h)};
  SDL_Rect canvas_px{static_cast<int>(std::lround(canvas.x)), static_cast<int>(std::lround(canvas.y)),
                     static_cast<int>(std::lround(canvas.width)), static_cast<int>(std::lround(canvas.height))};

  // RenderClear ignores the clip rectangle, so the bars and the background are filled.
  SDL_RenderSetClipRect(renderer_, &area);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderFillRect(renderer_, &area);
  SDL_Rect inside = Intersect(area, canvas_px);
  if (inside.w > 0 && inside.h > 0) {
    SDL_SetRenderDrawColor(renderer_, Channel(background.r), Channel(background.g), Channel(background.b), 255);
    SDL_RenderFillRect(renderer_, &inside);
    SDL_RenderSetClipRect(renderer_, &inside);
    for (const DrawItem& item : list.items) {
      if (!partial || Overlaps(FrameDiff::Bounds(item), area_f))
        painter_.Paint(item);
      else
        painter_.Keep(item);
    }
    for (const Video& v : videos) painter_.PaintPicture(v.player->texture(), v.where, v.player->targetCameraAlpha());
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  painter_.EndFrame();
  ++frames_drawn_;
  return area;
}

}  // namespace engine
