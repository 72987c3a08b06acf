#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/backend/sdl/sdl_frame_drawer.hpp"
#include "engine/ui/renderer.hpp"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Log;
class Texture;

// Draws into a surface in memory with SDL's software renderer: no display, no window, no
// video driver needed. For headless runs, screenshots and tests. The host's screen size
// must be the surface's (the draw list is laid out for the host's screen).
class SoftwareRenderer : public Renderer {
 public:
  // `fontFile` empty: FontLocator's default.
  SoftwareRenderer(int width, int height, Log& log, std::filesystem::path fontFile = {});
  ~SoftwareRenderer() override;
  SoftwareRenderer(const SoftwareRenderer&) = delete;
  SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

  void Draw(World& world) override;

  int width() const { return width_; }
  int height() const { return height_; }
  // What is on the surface now, RGBA.
  std::shared_ptr<Texture> Snapshot() const;
  // Writes the surface as a PNG; false (and an error line) when it cannot.
  bool SavePng(const std::filesystem::path& file) const;
  SdlFrameDrawer& drawer() { return *drawer_; }
  // On (the default): a changed frame draws only the areas that changed. Off: it is drawn
  // whole, as a reference for the areas' pixels.
  void SetDamageDrawing(bool on) { damage_drawing_ = on; }

 private:
  int width_, height_;
  Log& log_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlFrameDrawer> drawer_;
  bool damage_drawing_ = true;
};

}  // namespace engine
