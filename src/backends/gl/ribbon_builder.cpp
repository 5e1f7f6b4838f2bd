/*
 * Turns trails and lines into lists of points with width and colour, which Strip widens across the
 * view into triangles. Output is appended to the render list, so many ribbons share one vertex
 * array. The eye must be in world space, like the points.
 */
#include "backends/gl/ribbon_builder.h"

#include <algorithm>

#include "platform/ui/poly_line.h"
#include "platform/ui/trail_effect.h"

namespace zd {

namespace {

Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

RibbonVertex Vertex(Vec3 p, Color c) { return {{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}}; }

}  // namespace

void RibbonBuilder::Strip(const std::vector<Point>& pts, Vec3 eye, std::vector<RibbonVertex>& out) {
  const size_t n = pts.size();
  if (n < 2) return;
  Vec3 lastSide{1, 0, 0};
  std::vector<Vec3> sides(n);
  for (size_t i = 0; i < n; ++i) {
    // The direction runs from the previous point to the next, clamped at both ends, so a bend gets
    // one side that both its segments share and no gap opens between them.
    const Vec3 tangent = pts[std::min(i + 1, n - 1)].position - pts[i > 0 ? i - 1 : 0].position;
    Vec3 side = Cross(tangent, pts[i].position - eye).Normalized();
    // A normalised side has squared length 1, so 0.5 tells it from a collapsed one; the previous
    // point's side then carries on without a twist.
    if (side.SqrLength() < 0.5f) side = lastSide;  // looking along the line
    lastSide = side;
    sides[i] = side * (pts[i].width * 0.5f);
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const Point& a = pts[i];
    const Point& b = pts[i + 1];
    const RibbonVertex a0 = Vertex(a.position - sides[i], a.color);
    const RibbonVertex a1 = Vertex(a.position + sides[i], a.color);
    const RibbonVertex b0 = Vertex(b.position - sides[i + 1], b.color);
    const RibbonVertex b1 = Vertex(b.position + sides[i + 1], b.color);
    out.insert(out.end(), {a0, a1, b1, a0, b1, b0});
  }
}

void RibbonBuilder::Trail(const TrailEffect& trail, Vec3 head, Vec3 eye, RenderList& out) {
  const auto& points = trail.points();
  // Also keeps the division by `time` below from meeting zero.
  if (points.empty() || !(trail.time > 0)) return;
  std::vector<Point> pts;
  pts.reserve(points.size() + 1);
  // Oldest first: the tail takes the end width and colour, the head the start ones.
  for (const TrailEffect::Point& p : points) {
    // Age 0.5 of a time of 2 gives t = 0.25, a quarter of the way from start to end.
    const float t = Clamp01(p.age / trail.time);
    pts.push_back({p.position, Lerp(trail.startWidth, trail.endWidth, t),
                   Mix(trail.startColor, trail.endColor, t)});
  }
  // A head still on the newest point would only add a segment of no length.
  if (trail.emitting && Distance(points.back().position, head) > 1e-4f)
    pts.push_back({head, trail.startWidth, trail.startColor});
  Strip(pts, eye, out.ribbons);
}

void RibbonBuilder::Line(const PolyLine& line, const Mat4& world, Vec3 eye, RenderList& out) {
  const auto& positions = line.positions();
  const size_t n = positions.size();
  if (n < 2) return;
  std::vector<Point> pts;
  pts.reserve(n + 1);
  // A loop visits its first point again: 4 points give 5 steps with t = 0, 0.25, 0.5, 0.75, 1, so
  // the closing point has the end width and colour. With n at least 2, count - 1 is never zero.
  const size_t count = line.loop ? n + 1 : n;
  for (size_t i = 0; i < count; ++i) {
    const Vec3 local = positions[i % n];
    const Vec3 p = line.useWorldSpace ? local : world.MultiplyPoint(local);
    const float t = static_cast<float>(i) / static_cast<float>(count - 1);
    pts.push_back(
        {p, Lerp(line.startWidth, line.endWidth, t), Mix(line.startColor, line.endColor, t)});
  }
  Strip(pts, eye, out.ribbons);
  // Round joints at the inner corners (and at the ends, for round caps).
  for (const Point& p : pts) {
    Billboard b{};
    b.position[0] = p.position.x;
    b.position[1] = p.position.y;
    b.position[2] = p.position.z;
    // The disc is as wide as the ribbon here; `world` moves points but does not scale widths.
    b.size = p.width;
    b.color[0] = p.color.r;
    b.color[1] = p.color.g;
    b.color[2] = p.color.b;
    b.color[3] = p.color.a;
    b.softness = 0;
    out.billboards.push_back(b);
  }
}

}  // namespace zd
