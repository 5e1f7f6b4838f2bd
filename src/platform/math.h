// Small vector, quaternion and matrix types. Angles are in degrees at the API,
// Euler rotations apply Z, then X, then Y (the usual game-engine order).
#pragma once

#include <algorithm>
#include <cmath>

namespace zd {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vec2&) const = default;
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  // Compares floats exactly, so two results that differ by one rounding step are unequal, and a
  // vector holding a NaN is unequal even to itself.
  constexpr bool operator==(const Vec3&) const = default;
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  // There is no range check: 0 gives x, 1 gives y and every other index gives z, so 3 or -1 also
  // lands on z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float SqrLength() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(SqrLength()); }
  Vec3 Normalized() const {
    float l = Length();
    // A length of 1e-12 or less gives the zero vector instead of a division by almost nothing, so
    // callers must expect length 0 as well as 1. A NaN length fails the test too and also gives
    // zero.
    return l > 1e-12f ? *this / l : Vec3{};
  }

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the arguments sets the sign: Cross(Right, Up) is (0, 0, 1), which is Forward, and
// swapping them gives (0, 0, -1).
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  Vec3 d = to - from;
  float l = d.Length();
  // Returning `to` itself stops overshoot and lets callers test for arrival with ==. With maxStep
  // 3, x goes from 0 toward 10 as 3, 6, 9, then exactly 10. The second test keeps d / l from
  // dividing by zero when maxStep is negative; otherwise a negative step moves away from `to`.
  if (l <= maxStep || l < 1e-9f) return to;
  return from + d / l * maxStep;
}
// t is not clamped, so values outside 0..1 extrapolate: Lerp(2, 6, 1.5) is 8. Pass t through
// Clamp01 to stay between the ends.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat Identity() { return {}; }
  // The axis may have any length above the Normalized() limit. The quaternion stores half the
  // angle: 90 degrees about Up gives h = 45 degrees and roughly (0, 0.707, 0, 0.707).
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  // Z first, then X, then Y.
  static Quat Euler(Vec3 degrees);
  static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
  // Rotation whose forward (+Z) looks along dir, with up as close to `up` as possible.
  static Quat LookRotation(Vec3 dir, Vec3 up = Vec3::Up());

  // The right-hand rotation applies first: (a * b) * v equals a * (b * v) for unit quaternions, up
  // to rounding.
  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Gives the same result as q * v * Inverse(q) with two cross products, but only for a unit
  // quaternion. For 90 degrees about Up and v = Forward, t is about (1.414, 0, 0), v + t * w is
  // (1, 0, 1) and Cross(q, t) is (0, 0, -1), which sum to Right.
  Vec3 operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = Cross(q, v) * 2.0f;
    return v + t * w + Cross(q, t);
  }
  // Negating the vector part inverts a rotation only at unit length, since nothing is divided by
  // the length here.
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
  }
  // Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;
};

// For unit quaternions this is the cosine of half the angle between them. q and -q are the same
// rotation, so a negative result means the two lie on opposite signs, not that they are far apart.
inline float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
Quat Slerp(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);

// Column-major 4x4 matrix, m[col*4 + row].
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
  // View matrix of a camera at `pos` with rotation `rot` looking along its +Z.
  static Mat4 View(Vec3 pos, Quat rot);
  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;  // with perspective divide
  Vec3 MultiplyVector(Vec3 v) const;
  // The row comes first in the call but the column comes first in memory: At(0, 3) is m[12], while
  // At(3, 0) is m[3].
  float At(int row, int col) const { return m[col * 4 + row]; }
  float& At(int row, int col) { return m[col * 4 + row]; }
  Mat4 Inverse() const;
};

}  // namespace zd
