#include "engine/backend/sdl/window_renderer.hpp"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/backend/sdl/font_locator.hpp"
#include "engine/backend/sdl/sdl_window.hpp"
#include "engine/log/log.hpp"

namespace engine {

WindowRenderer::WindowRenderer(SdlWindow& window, Log& log, Mode mode, std::filesystem::path fontFile)
    : window_(window), log_(log), font_file_(std::move(fontFile)) {
  if (font_file_.empty()) font_file_ = FontLocator::FindDefault(log);
  if (mode == Mode::Auto) mode = AutoMode();
  if (mode == Mode::Accelerated) {
    renderer_ = SDL_CreateRenderer(window.handle(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_) {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(renderer_, &info);
      vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
      drawer_ = std::make_unique<SdlFrameDrawer>(renderer_, log, font_file_, false);
      log.Info(std::string("Drawing with SDL's ") + (info.name ? info.name : "?") + " renderer" +
               (vsync_ ? " with vsync" : ""));
      return;
    }
    log.Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
  }
  if (!MakeSoftware()) throw std::runtime_error(std::string("Cannot draw into the window: ") + SDL_GetError());
  log.Info("Drawing with SDL's software renderer on the window surface");
}

WindowRenderer::Mode WindowRenderer::AutoMode() {
  if (const char* driver = std::getenv("SDL_RENDER_DRIVER"); driver && *driver)
    return std::string(driver) == "software" ? Mode::Software : Mode::Accelerated;
  // Without a GPU render node, OpenGL would be Mesa's CPU rasteriser: slower than drawing
  // the 2D frame ourselves, a dozen threads and a hundred MiB more, and SDL would have to
  // make the window again for it.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return Mode::Accelerated;
  return Mode::Software;
}

WindowRenderer::~WindowRenderer() { Release(); }

void WindowRenderer::Release() {
  drawer_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

bool WindowRenderer::MakeSoftware() {
  Release();
  software_ = true;
  vsync_ = false;
  // Left to itself SDL backs the window surface with an OpenGL texture where it can, which
  // on a machine without a GPU is the CPU rasteriser again: send our pixels to X directly.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window_.handle());
  if (!surface) return false;
  renderer_ = SDL_CreateSoftwareRenderer(surface);
  if (!renderer_) return false;
  drawer_ = std::make_unique<SdlFrameDrawer>(renderer_, log_, font_file_, true);
  drawer_->painter().SetTarget(surface);
  return true;
}

void WindowRenderer::Resized() {
  // The window surface is made anew at the new size; the software renderer drew into the old.
  stale_ = true;
  if (drawer_) drawer_->Invalidate();
}

void WindowRenderer::Exposed() {
  if (drawer_) drawer_->Invalidate();
}

void WindowRenderer::Draw(World& world) {
  presented_ = false;
  if (stale_ && software_) {
    stale_ = false;
    if (!MakeSoftware()) {
      log_.Error(std::string("Cannot draw into the resized window: ") + SDL_GetError());
      return;
    }
  }
  stale_ = false;
  if (!drawer_) return;
  int w = 0, h = 0;
  if (software_) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_.handle());
    if (!surface) return;
    w = surface->w, h = surface->h;
  } else {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
  std::vector<SDL_Rect> areas = drawer_->Draw(world, w, h, software_);
  if (areas.empty()) return;
  if (software_) {
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(window_.handle(), areas.data(), static_cast<int>(areas.size()));
  } else {
    SDL_RenderPresent(renderer_);  // drawn whole: the back buffers' contents are undefined
  }
  presented_ = true;
}

}  // namespace engine
