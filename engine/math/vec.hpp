/*
 * Plain float value types for vectors, colours and rectangles, with the arithmetic and
 * interpolation that transforms and hit tests build on. The operators return new values and leave
 * their operands unchanged. Nothing is range-checked or clamped, so callers keep divisors away
 * from zero and colours within the range they need.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }  // component-wise
  // Exact comparison of each component with no tolerance, so two results computed by different
  // routes may differ in the last bit and compare unequal.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed where a Vec3 is expected and lands on the plane z = 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator*(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }  // component-wise
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Color {
  // The default is opaque white, which leaves the other colour unchanged when multiplied as a
  // tint.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Multiplies alpha too: two colours of alpha 0.5 give 0.25.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// An axis-aligned rectangle: x, y is the bottom-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  // All four edges count as inside, so a point on the border between two touching rectangles is in
  // both, and an empty rectangle still contains its own corner. A negative width or height
  // contains nothing.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

// Multiply degrees by this before calling sin or cos: 90 becomes about 1.5708.
inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// t is not clamped, so values outside 0 to 1 extrapolate: from 0 to 10 at 1.5 gives 15.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// Each channel is blended on its own, alpha included, without weighting the colour by alpha.
inline Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace engine
