// The quads of one UI pass (the world canvases or the screen overlay), merged into a single
// vertex list so the whole pass is one draw call. Each quad carries the shape the fragment
// shader cuts out of it by signed distance (rounded rectangle, circle, ring, triangle, star,
// thick segment, font glyph), so edges stay smooth at any size.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/ui/ui_types.h"

namespace zd {

enum class UiShapeKind : uint8_t {
  Solid,
  RoundRect,
  Ellipse,
  Ring,
  Glyph,
  Triangle,
  Star,
  Segment,
  View  // a camera's picture (the view texture), tinted by the colour
};
// Parts of a shape that stay hidden: outside a rectangle (linear fills) or beyond a share
// of a turn from the top (radial fills).
enum class UiMask : uint8_t { None, Clip, RadialClockwise, RadialCounterClockwise };

// A shape's 2D frame placed in the output space: screen pixels at z 0, or the world.
struct UiFrame {
  Vec3 origin;
  Vec3 xAxis{1, 0, 0};
  Vec3 yAxis{0, 1, 0};

  Vec3 Apply(Vec2 p) const { return origin + xAxis * p.x + yAxis * p.y; }
  // This frame after a 2D one: (this * a)(p) = this(a(p)).
  UiFrame operator*(const Affine2& a) const;
  static UiFrame Screen(const Affine2& a);
  // Turned by `degrees` (counter-clockwise) about `centre` of this frame.
  UiFrame Rotated(Vec2 centre, float degrees) const;
  UiFrame Translated(Vec2 offset) const { return {Apply(offset), xAxis, yAxis}; }
};

struct UiVertex {
  float position[3];
  float local[2];  // shape coordinates from the quad's centre, or glyph texture coordinates
  uint8_t color[4];
  float shape[4];  // kind + 16 * mask, parameter, half width, half height
  float extra[4];  // mask rectangle, radial share, or segment ends
};

class UiBatch {
 public:
  void Clear() { vertices_.clear(); }
  bool empty() const { return vertices_.empty(); }
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  size_t quadCount() const { return vertices_.size() / 4; }

  // A shape filling `rect` of the frame. `param`: the corner radius of a RoundRect, the
  // thickness of a Ring, the inner radius share of a Star. `maskData`: the visible
  // rectangle (Clip, frame units) or the share shown in x (radial masks).
  void Shape(const UiFrame& f, Rect rect, Color c, UiShapeKind kind, float param = 0,
             UiMask mask = UiMask::None, Rect maskData = {});
  void Glyph(const UiFrame& f, Rect rect, float u0, float v0, float u1, float v1, Color c);
  // A line from a to b, `thickness` wide, with round ends.
  void Segment(const UiFrame& f, Vec2 a, Vec2 b, float thickness, Color c);

 private:
  void Quad(const UiFrame& f, Rect rect, const float local[4][2], Color c, const float shape[4],
            const float extra[4]);
  std::vector<UiVertex> vertices_;
};

}  // namespace zd
