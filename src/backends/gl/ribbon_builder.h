// Camera-facing ribbons for trails and lines, as plain triangles so every ribbon of a
// frame goes into one vertex buffer and one draw call. Corners of a line get a disc
// (a crisp billboard) so a bent stroke does not pinch.
#pragma once

#include <vector>

#include "backends/gl/render_list.h"
#include "platform/ui/ui_types.h"

namespace zd {

class PolyLine;
class TrailEffect;

class RibbonBuilder {
 public:
  // `head` is where the trail's object is now: the ribbon reaches up to it.
  static void Trail(const TrailEffect& trail, Vec3 head, Vec3 eye, RenderList& out);
  // `world` places the line's points when they are local to its object.
  static void Line(const PolyLine& line, const Mat4& world, Vec3 eye, RenderList& out);

  struct Point {
    Vec3 position;
    float width;
    Color color;
  };
  // The ribbon through the points; nothing for fewer than two.
  static void Strip(const std::vector<Point>& points, Vec3 eye, std::vector<RibbonVertex>& out);
};

}  // namespace zd
