#pragma once

namespace engine {

class World;

// Draws the world's canvases and sprites. Backends implement it; a headless app has none.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Draw(World& world) = 0;
};

}  // namespace engine
