#pragma once

namespace engine {

// Where text sits in its rectangle: vertical then horizontal.
enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

}  // namespace engine
