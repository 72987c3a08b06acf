#include "engine/backend/sdl/sdl_window.hpp"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/log/log.hpp"

namespace engine {

SdlWindow::SdlWindow(Options options, Log& log) {
  // The game decides about screen sleep (Host::SetScreenSleep); SDL's default is to block it.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Closing the window is the frame loop's decision (it may refuse), not an SDL_QUIT.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (!options.appId.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("Cannot start SDL video: ") + SDL_GetError());
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("Cannot open a window: " + why);
  }
  // SDL starts text input (and an input-method connection it pumps every frame) by default;
  // the game has no text fields.
  SDL_StopTextInput();
  int w = 0, h = 0;
  PixelSize(w, h);
  log.Info("Window " + std::to_string(w) + "x" + std::to_string(h) + " pixels on " +
           (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?"));
}

SdlWindow::~SdlWindow() {
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::PixelSize(int& width, int& height) const {
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  if (width <= 0 || height <= 0) PointSize(width, height);
}

void SdlWindow::PointSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void SdlWindow::AllowScreenSleep(bool allowed) {
  if (allowed == screen_sleep_) return;
  screen_sleep_ = allowed;
  if (allowed)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

}  // namespace engine
