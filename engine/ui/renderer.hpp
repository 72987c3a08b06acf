#pragma once

namespace engine {

class World;

// Draws the world's canvases and sprites. Backends implement it; a headless app has none.
// DrawList::Build (engine/ui/draw_list.hpp) gives what to draw, in order.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Draw(World& world) = 0;
};

}  // namespace engine
