/*
 * Builds and reads rotations as quaternions, and composes, applies and inverts 4x4 matrices.
 * Angles go in and come out in degrees. Euler and EulerAngles share one axis order and must change
 * together. Matrices are stored column by column with the translation in elements 12 to 14, and
 * they act on column vectors, so in a product the right-hand matrix applies first. The quaternion
 * code expects unit length.
 */
#include "platform/math.h"

namespace zd {

Quat Quat::Euler(Vec3 d) {
  Quat qx = AngleAxis(d.x, {1, 0, 0});
  Quat qy = AngleAxis(d.y, {0, 1, 0});
  Quat qz = AngleAxis(d.z, {0, 0, 1});
  // Turns about z first, then x, then y; EulerAngles undoes exactly this order.
  return qy * qx * qz;
}

Quat Quat::LookRotation(Vec3 dir, Vec3 up) {
  Vec3 f = dir.Normalized();
  if (f.SqrLength() < 1e-12f) return {};
  Vec3 r = Cross(up, f);
  // With up parallel to the direction the cross product vanishes, so another axis stands in: x, or
  // z when the direction itself lies close to x. Looking along (0,1,0) with the same up gives r =
  // (0,0,1) and u = (1,0,0).
  if (r.SqrLength() < 1e-12f) r = Cross(std::fabs(f.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1}, f);
  r = r.Normalized();
  Vec3 u = Cross(f, r);
  // Rotation matrix with columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times a component that is large enough, never by one near zero. A
  // half turn about y has trace -1 and w = 0, so the m11 branch takes over: s = 4, giving y = 1
  // and the rest 0.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

static float Wrap360(float a) {
  // fmod keeps the sign, so -90 becomes 270 after the addition. A tiny negative such as -0.000001
  // rounds to exactly 360 there, and the last check brings it to 0.
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Vec3 Quat::EulerAngles() const {
  // Rows of the rotation matrix needed for the Y * X * Z decomposition.
  float r02 = 2 * (x * z + w * y);
  float r12 = 2 * (y * z - w * x);
  float r22 = 1 - 2 * (x * x + y * y);
  float r10 = 2 * (x * y + w * z);
  float r11 = 1 - 2 * (x * x + z * z);
  float r00 = 1 - 2 * (y * y + z * z);
  float r20 = 2 * (x * z - w * y);
  // Rounding can push the sine just past 1, where asin would return NaN.
  float sx = std::clamp(-r12, -1.0f, 1.0f);
  float ax = std::asin(sx);
  float ay, az;
  // Within about 0.26 degrees of x = 90 or -90, y and z turn about the same line and cannot be
  // told apart. The whole turn then goes to y: angles (90, 50, 20) read back as (90, 30, 0).
  if (std::fabs(sx) < 0.99999f) {
    ay = std::atan2(r02, r22);
    az = std::atan2(r10, r11);
  } else {
    ay = std::atan2(-r20, r00);
    az = 0;
  }
  return {Wrap360(ax * kRad2Deg), Wrap360(ay * kRad2Deg), Wrap360(az * kRad2Deg)};
}

Quat Slerp(Quat a, Quat b, float t) {
  float d = Dot(a, b);
  // A quaternion and its negative are the same rotation; flipping one makes the blend take the
  // shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(th) approaches 0, so a straight blend, normalised afterwards,
  // replaces the division. It also keeps a dot product rounded above 1 away from acos.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
           a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Angle(Quat a, Quat b) {
  // From the rotation between the two: acos of a dot product near 1 loses small angles
  // (one rotation read against itself came out 0.04 degrees apart).
  Quat d = a.Inverse() * b;
  float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // The absolute w gives the shorter turn, from 0 to 180 degrees: a difference of 350 degrees
  // reads as 10.
  return 2.0f * std::atan2(s, std::fabs(d.w)) * kRad2Deg;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  // Each scale factor multiplies a whole column, so a point is scaled first, then rotated, then
  // moved.
  r.m[0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[1] = 2 * (xy + wz) * s.x;
  r.m[2] = 2 * (xz - wy) * s.x;
  r.m[3] = 0;
  r.m[4] = 2 * (xy - wz) * s.y;
  r.m[5] = (1 - 2 * (xx + zz)) * s.y;
  r.m[6] = 2 * (yz + wx) * s.y;
  r.m[7] = 0;
  r.m[8] = 2 * (xz + wy) * s.z;
  r.m[9] = 2 * (yz - wx) * s.z;
  r.m[10] = (1 - 2 * (xx + yy)) * s.z;
  r.m[11] = 0;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  r.m[15] = 1;
  return r;
}

Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
  // Left-handed view space (+Z forward) mapped to GL clip space.
  Mat4 r;
  float t = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
  for (float& v : r.m) v = 0;
  r.At(0, 0) = t / aspect;
  r.At(1, 1) = t;
  // These two entries and the 1 below send view depth n to -1 and f to +1 after the divide by w.
  // At z = n the row gives -n and w is n. The planes must differ, or f - n is zero.
  r.At(2, 2) = (f + n) / (f - n);
  r.At(2, 3) = -2 * f * n / (f - n);
  r.At(3, 2) = 1;
  return r;
}

Mat4 Mat4::View(Vec3 pos, Quat rot) {
  Quat inv = rot.Inverse();
  // Undoes the camera's move before its turn, so the camera position lands on the origin. From
  // (0,0,-10) without rotation, the world origin gets view z = 10, in front of the camera.
  Vec3 t = inv * (-pos);
  return TRS(t, inv, Vec3::One());
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
      r.At(row, c) = s;
    }
  return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
  float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
  float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
  float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
  // Projection matrices give a w other than 1 and need the divide; a w near zero has no finite
  // result, so the undivided values are returned.
  if (std::fabs(w) > 1e-12f && w != 1.0f) return {x / w, y / w, z / w};
  return {x, y, z};
}

// Leaves out the translation column, as suits directions and offsets; scale still changes the
// length.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
          At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Mat4 Mat4::Inverse() const {
  // Cofactor expansion (general 4x4).
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // The first row times its cofactors, which inv already holds in its first row.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A matrix that flattens space, for example with a scale of 0 on one axis, has no inverse; the
  // caller gets a default Mat4 and no error signal.
  if (std::fabs(det) < 1e-20f) return r;
  det = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
  return r;
}

}  // namespace zd
