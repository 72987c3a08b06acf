#pragma once
#include "engine/math/vec.hpp"

namespace engine {

enum class FillMethod {
  None,        // the whole picture
  Horizontal,  // origin 0 left, 1 right
  Vertical,    // origin 0 bottom, 1 top
  Radial90,    // pivot at a corner: origin 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right
  Radial180,   // pivot at an edge's middle: origin 0 bottom, 1 left, 2 top, 3 right
  Radial360,   // pivot at the centre, starting towards: origin 0 bottom, 1 right, 2 top, 3 left
};

// Which part of a picture a filled image shows: `amount` (0..1) of it, growing from the
// origin, clockwise or not for the radial kinds. Angles are measured in the picture's own
// fractions (a quarter of a radial fill is a quarter of the corners' sweep, whatever the
// rectangle's aspect).
struct ImageFill {
  FillMethod method = FillMethod::None;
  int origin = 0;
  float amount = 1;
  bool clockwise = true;

  // Whether the point at fractions `f` of the picture (0,0 bottom-left, 1,1 top-right) shows.
  bool Covers(Vec2 f) const;
};

}  // namespace engine
