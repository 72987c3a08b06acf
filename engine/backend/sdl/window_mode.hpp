#pragma once
#include <filesystem>

struct SDL_Window;

namespace engine {

class Log;

// The window's icon, its switch between a window and full screen, and the size it has as a
// window (what is worth remembering: the full-screen size is the display's).
class WindowMode {
 public:
  // `width` x `height`: the size asked for as a window, kept while the window opens full
  // screen.
  WindowMode(SDL_Window* window, int width, int height);

  // The icon from a PNG or JPEG file; a file that cannot be read leaves SDL's icon, with a
  // warning naming it.
  void SetIcon(const std::filesystem::path& picture, Log& log);

  bool fullscreen() const;
  // Full screen on the desktop (no mode change) or back to the window.
  void SetFullscreen(bool fullscreen, Log& log);
  void ToggleFullscreen(Log& log) { SetFullscreen(!fullscreen(), log); }

  // Called after each resize: notes the window's size in points while it is a window.
  void Resized();
  // The last size in points the window had as a window.
  int windowedWidth() const { return width_; }
  int windowedHeight() const { return height_; }

 private:
  SDL_Window* window_;
  int width_ = 0, height_ = 0;
};

}  // namespace engine
