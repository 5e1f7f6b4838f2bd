/*
 * Inverts 2D affine frames and turns an alignment into numeric shares or a name.
 */
#include "platform/ui/ui_types.h"

#include <cmath>

namespace zd {

bool Affine2::Invert(Affine2& out) const {
  const float det = Determinant();
  // On failure `out` is left untouched. It must not be this same object, whose axes are still read
  // after out.xAxis is written.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
  const float inv = 1.0f / det;
  out.xAxis = Vec2{yAxis.y, -xAxis.y} * inv;
  out.yAxis = Vec2{-yAxis.x, xAxis.x} * inv;
  out.origin = Vec2{0, 0} - (out.xAxis * origin.x + out.yAxis * origin.y);
  return true;
}

Vec2 AlignmentFactors(Alignment a) {
  // The enum runs in rows of three from the top: LowerLeft is 6, so h = 0 and v = 1 - 2 * 0.5 = 0.
  const int i = static_cast<int>(a);
  const float h = static_cast<float>(i % 3) * 0.5f;
  const float v = 1.0f - static_cast<float>(i / 3) * 0.5f;
  return {h, v};
}

const char* AlignmentName(Alignment a) {
  static const char* const kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                       "LowerLeft",  "LowerCenter",  "LowerRight"};
  return kNames[static_cast<int>(a)];
}

}  // namespace zd
