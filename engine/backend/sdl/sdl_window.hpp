#pragma once
#include <string>

struct SDL_Window;

namespace engine {

class Log;

// The game's window: resizable, high-DPI aware, windowed or full screen on the desktop.
class SdlWindow {
 public:
  struct Options {
    std::string title = "Kiblo Surprise Eggs";
    int width = 1280, height = 720;  // in window points
    bool fullscreen = false;
    // The desktop's name for the program (its window class and application id), matched
    // with its desktop entry; empty leaves SDL's default. SDL_VIDEO_X11_WMCLASS and
    // SDL_VIDEO_WAYLAND_WMCLASS, when set, still win.
    std::string appId;
  };
  // Starts SDL's video; throws std::runtime_error naming SDL's reason when no window opens.
  SdlWindow(Options options, Log& log);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* handle() const { return window_; }
  // The drawable size in pixels (more than the size in points on a high-DPI screen).
  void PixelSize(int& width, int& height) const;
  void PointSize(int& width, int& height) const;
  // The display's refresh rate in frames per second, 0 when unknown.
  int refreshRate() const;
  // Lets the screen saver and display sleep run, or holds them off.
  void AllowScreenSleep(bool allowed);

 private:
  SDL_Window* window_ = nullptr;
  bool screen_sleep_ = true;
};

}  // namespace engine
