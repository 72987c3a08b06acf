#pragma once
#include <filesystem>
#include <memory>

#include "engine/backend/sdl/sdl_frame_drawer.hpp"
#include "engine/ui/renderer.hpp"

struct SDL_Renderer;

namespace engine {

class Log;
class SdlWindow;

// Draws the world into the window and presents it, only when the frame changed.
//   Accelerated: an SDL GPU renderer with vsync; a changed frame is drawn whole.
//   Software: SDL's software renderer on the window's own surface; only the changed areas
//   are drawn and sent to the display, so a small animation costs little.
// Auto follows SDL_RENDER_DRIVER when it is set ("software" or a GPU driver), else takes
// accelerated when the machine has a GPU render node (/dev/dri/renderD*), software when not.
// Accelerated falls back to software when no GPU renderer can be made.
class WindowRenderer : public Renderer {
 public:
  enum class Mode { Auto, Accelerated, Software };
  // Throws std::runtime_error when neither kind can draw into the window.
  WindowRenderer(SdlWindow& window, Log& log, Mode mode = Mode::Auto, std::filesystem::path fontFile = {});
  ~WindowRenderer() override;
  WindowRenderer(const WindowRenderer&) = delete;
  WindowRenderer& operator=(const WindowRenderer&) = delete;

  void Draw(World& world) override;
  // The window changed size: the next frame is drawn whole at the new size.
  void Resized();
  // The window's pixels were lost: the next frame is drawn whole.
  void Exposed();

  static Mode AutoMode();

  bool software() const { return software_; }
  // Presenting waits for the display's refresh.
  bool vsync() const { return vsync_; }
  // The last Draw presented a frame.
  bool presented() const { return presented_; }
  SdlFrameDrawer& drawer() { return *drawer_; }

 private:
  bool MakeSoftware();
  void Release();

  SdlWindow& window_;
  Log& log_;
  std::filesystem::path font_file_;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlFrameDrawer> drawer_;
  bool software_ = false, vsync_ = false, presented_ = false, stale_ = false;
};

}  // namespace engine
