/*
 * Builds, applies, combines and inverts affine transforms for column vectors, where a point maps
 * to m * p + t. TRS makes a transform from position, angles and scale, the product chains two of
 * them, and Inverse maps results back to where they came from.
 */
#include "engine/math/affine.hpp"

#include <cmath>

namespace engine {

Affine Affine::TRS(Vec3 p, Vec3 e, Vec3 s) {
  float cx = std::cos(e.x * kDegToRad), sx = std::sin(e.x * kDegToRad);
  float cy = std::cos(e.y * kDegToRad), sy = std::sin(e.y * kDegToRad);
  float cz = std::cos(e.z * kDegToRad), sz = std::sin(e.z * kDegToRad);
  // R = Ry * Rx * Rz
  float r[3][3] = {
      {cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
      {cx * sz, cx * cz, -sx},
      {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx},
  };
  Affine a;
  const float sc[3] = {s.x, s.y, s.z};
  // Scaling column j by sc[j] multiplies the scale in on the right, so it acts along the object's
  // own axes before the rotation.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a.m[i][j] = r[i][j] * sc[j];
  a.t = p;
  return a;
}

Vec3 Affine::Apply(Vec3 p) const { return ApplyVector(p) + t; }

Vec3 Affine::ApplyVector(Vec3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// The result applies o first and this second.
Affine Affine::operator*(const Affine& o) const {
  Affine r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
  // The other translation passes through this transform: with scale 2 and translation 1 here, an
  // o.t of 3 gives 2 * 3 + 1 = 7.
  r.t = Apply(o.t);
  return r;
}

Affine Affine::Inverse() const {
  const auto& a = m;
  float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
              a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  Affine r;
  // The test is on the determinant, the product of the scales for a TRS, so a uniform scale below
  // about 0.0001 already counts as zero.
  if (std::fabs(det) < 1e-12f) {  // a zero scale: nothing sensible to invert, keep identity
    r.t = t * -1.0f;
    return r;
  }
  // The inverse is the transposed cofactor matrix divided by the determinant.
  float inv = 1.0f / det;
  r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
  r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
  r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
  r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
  r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
  r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
  r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
  r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
  r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
  // Solving q = m * p + t for p gives a translation of minus the inverse times t. With scale 2 and
  // translation 6 it is -3: the point 4 maps to 14, and back to 14 * 0.5 - 3 = 4.
  r.t = r.ApplyVector(t) * -1.0f;
  return r;
}

}  // namespace engine
