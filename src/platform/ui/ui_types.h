// Small value types of the UI layer: colours, rectangles, 2D affine frames, alignment.
#pragma once

#include <array>

#include "platform/math.h"

namespace zd {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned rectangle; y grows upwards.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr bool operator==(const Rect&) const = default;
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so a point on the border of two touching widgets hits the top one.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  static constexpr Rect MinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
};

// A 2D frame: p' = xAxis * p.x + yAxis * p.y + origin. Rect transforms chain these from a
// widget up to its canvas.
struct Affine2 {
  Vec2 xAxis{1, 0};
  Vec2 yAxis{0, 1};
  Vec2 origin{};

  constexpr Vec2 Apply(Vec2 p) const { return xAxis * p.x + yAxis * p.y + origin; }
  // this(other(p)).
  constexpr Affine2 operator*(const Affine2& o) const {
    return {xAxis * o.xAxis.x + yAxis * o.xAxis.y, xAxis * o.yAxis.x + yAxis * o.yAxis.y,
            Apply(o.origin)};
  }
  constexpr float Determinant() const { return xAxis.x * yAxis.y - yAxis.x * xAxis.y; }
  // False when the frame is flat (a zero scale): nothing maps back into it.
  bool Invert(Affine2& out) const;
};

// Corners in the order bottom-left, top-left, top-right, bottom-right.
using Corners2 = std::array<Vec2, 4>;
using Corners3 = std::array<Vec3, 4>;

enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Horizontal and vertical share of an alignment: 0 left/bottom, 0.5 centre, 1 right/top.
Vec2 AlignmentFactors(Alignment a);
const char* AlignmentName(Alignment a);

}  // namespace zd
