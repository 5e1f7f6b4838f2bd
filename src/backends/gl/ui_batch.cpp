/*
 * Packs widget shapes, glyphs and segments into vertices, four a quad, in the order of the calls.
 * Shape, Glyph and Segment work out the local coordinates and parameters, and Quad places the
 * corners through the frame. The packed values must agree with what kUiFragment unpacks.
 */
#include "backends/gl/ui_batch.h"

#include <algorithm>
#include <cmath>

namespace zd {

namespace {

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

// The axes go through without the origin: they are directions, which a shift must not change.
UiFrame UiFrame::operator*(const Affine2& a) const {
  return {Apply(a.origin), xAxis * a.xAxis.x + yAxis * a.xAxis.y,
          xAxis * a.yAxis.x + yAxis * a.yAxis.y};
}

UiFrame UiFrame::Screen(const Affine2& a) {
  return {{a.origin.x, a.origin.y, 0}, {a.xAxis.x, a.xAxis.y, 0}, {a.yAxis.x, a.yAxis.y, 0}};
}

UiFrame UiFrame::Rotated(Vec2 centre, float degrees) const {
  const float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  // p' = centre + R (p - centre)
  Affine2 turn{{c, s}, {-s, c}, {}};
  // Still without an origin, turn gives the rotated centre, and the difference pins the centre in
  // place. For centre (10,0) and 90 degrees: (10,0) - (0,10) = (10,-10), which takes (10,0) back
  // to itself.
  turn.origin = centre - turn.Apply(centre);
  return *this * turn;
}

// Corners run from the lower left through lower right and upper right to upper left; local must
// list its entries in that order.
void UiBatch::Quad(const UiFrame& f, Rect rect, const float local[4][2], Color c,
                   const float shape[4], const float extra[4]) {
  const Vec2 corners[4] = {
      rect.min(), {rect.xMax(), rect.yMin()}, rect.max(), {rect.xMin(), rect.yMax()}};
  for (int i = 0; i < 4; ++i) {
    UiVertex v;
    const Vec3 p = f.Apply(corners[i]);
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = p.z;
    v.local[0] = local[i][0];
    v.local[1] = local[i][1];
    v.color[0] = Byte(c.r);
    v.color[1] = Byte(c.g);
    v.color[2] = Byte(c.b);
    v.color[3] = Byte(c.a);
    std::copy(shape, shape + 4, v.shape);
    std::copy(extra, extra + 4, v.extra);
    vertices_.push_back(v);
  }
}

void UiBatch::Shape(const UiFrame& f, Rect rect, Color c, UiShapeKind kind, float param,
                    UiMask mask, Rect maskData) {
  if (c.a <= 0.001f || rect.width <= 0 || rect.height <= 0) return;
  const float hx = rect.width * 0.5f, hy = rect.height * 0.5f;
  const float local[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  // Small whole numbers are exact in a float, so the shader gets kind and mask back by dividing by
  // 16.
  const float shape[4] = {static_cast<float>(kind) + 16.0f * static_cast<float>(mask), param, hx,
                          hy};
  // Masks are kept relative to the quad's centre, as the shape coordinates are.
  const Vec2 centre = rect.center();
  float extra[4] = {maskData.xMin() - centre.x, maskData.yMin() - centre.y,
                    maskData.xMax() - centre.x, maskData.yMax() - centre.y};
  // A radial share is no position, so it replaces the centred rectangle.
  if (mask == UiMask::RadialClockwise || mask == UiMask::RadialCounterClockwise)
    extra[0] = maskData.x, extra[1] = extra[2] = extra[3] = 0;
  Quad(f, rect, local, c, shape, extra);
}

void UiBatch::Glyph(const UiFrame& f, Rect rect, float u0, float v0, float u1, float v1, Color c) {
  if (c.a <= 0.001f) return;
  // Glyph quads carry atlas coordinates here instead of offsets from the centre.
  const float local[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  const float shape[4] = {static_cast<float>(UiShapeKind::Glyph), 0, rect.width * 0.5f,
                          rect.height * 0.5f};
  const float extra[4] = {0, 0, 0, 0};
  Quad(f, rect, local, c, shape, extra);
}

void UiBatch::Segment(const UiFrame& f, Vec2 a, Vec2 b, float thickness, Color c) {
  if (c.a <= 0.001f || !(thickness > 0)) return;
  const float r = thickness * 0.5f;
  // Growing the box by the radius makes room for the round ends: (0,0) to (10,0) at thickness 4
  // covers (-2,-2) to (12,2). Equal ends give a dot.
  const Vec2 lo{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r};
  const Vec2 hi{std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
  const Rect rect = Rect::MinMax(lo, hi);
  const Vec2 centre = rect.center();
  const float hx = rect.width * 0.5f, hy = rect.height * 0.5f;
  const float local[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  const float shape[4] = {static_cast<float>(UiShapeKind::Segment), r, hx, hy};
  const float extra[4] = {a.x - centre.x, a.y - centre.y, b.x - centre.x, b.y - centre.y};
  Quad(f, rect, local, c, shape, extra);
}

}  // namespace zd
