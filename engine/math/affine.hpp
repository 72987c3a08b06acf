#pragma once
#include "engine/math/vec.hpp"

namespace engine {

// A 3D affine transform: a 3x3 linear part (row-major) and a translation.
struct Affine {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 t;

  // Translation * rotation (Euler degrees, applied z, then x, then y) * scale.
  static Affine TRS(Vec3 position, Vec3 euler_degrees, Vec3 scale);

  Vec3 Apply(Vec3 p) const;        // point
  Vec3 ApplyVector(Vec3 v) const;  // direction, no translation
  Affine operator*(const Affine& o) const;
  Affine Inverse() const;
};

}  // namespace engine
