#pragma once
#include "engine/math/vec.hpp"

namespace engine {

class Canvas;
class Graphic;
class UiRegistry;

// Finds the topmost graphic under a screen point that takes pointer hits: the last one drawn
// among those whose object is active, whose raycastTarget is on, whose rectangle holds the
// point (rotation about z and scale included), that its own test accepts (an image's alpha
// threshold) and that no canvas group with blocksRaycasts off sits above.
class UiRaycaster {
 public:
  struct Hit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    explicit operator bool() const { return graphic != nullptr; }
  };
  static Hit Raycast(const UiRegistry& registry, Vec2 screen);
};

}  // namespace engine
