#pragma once
#include <string>

#include "engine/math/vec.hpp"

namespace engine {

class Text;

// Lays text out the way the backend will draw it, so the game can size things to it.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Size in canvas units of the label's visible text wrapped to `maxWidth` (0: no wrapping).
  virtual Vec2 Measure(const Text& text, float maxWidth) const = 0;
};

}  // namespace engine
