// Collision shapes for the physics world: the local definitions a collider holds, their
// world-space form after a pose is applied, and the exact overlap and ray tests on them.
// Free functions so tests and tools can check shapes without a world.
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace zd {

enum class ShapeType : uint8_t { Box, Sphere, Capsule };

// A shape as a collider defines it, local to its body.
struct ShapeDef {
  ShapeType type = ShapeType::Box;
  Vec3 centre;
  Vec3 size{1, 1, 1};   // box: full edge lengths
  float radius = 0.5f;  // sphere, capsule
  float height = 2.0f;  // capsule: full length, caps included
  int axis = 1;         // capsule: 0 = X, 1 = Y, 2 = Z

  static ShapeDef Box(Vec3 centre, Vec3 size);
  static ShapeDef Sphere(Vec3 centre, float radius);
  static ShapeDef Capsule(Vec3 centre, float radius, float height, int axis);
};

struct Aabb {
  Vec3 min, max;
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
  bool Contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
           p.z <= max.z;
  }
};

// A shape placed in the world. Boxes keep centre, unit axes and half extents; spheres a
// centre and radius; capsules the segment p0..p1 and radius (centre is its midpoint).
struct WorldShape {
  ShapeType type = ShapeType::Sphere;
  Vec3 centre;
  Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 halfExtents;
  Vec3 p0, p1;
  float radius = 0;

  static WorldShape Box(Vec3 centre, Quat rotation, Vec3 halfExtents);
  static WorldShape Sphere(Vec3 centre, float radius);
  static WorldShape Capsule(Vec3 p0, Vec3 p1, float radius);
};

// Applies a body pose the way a game engine scales colliders: box size per axis, sphere
// radius by the largest absolute scale, capsule height by its axis scale and radius by
// the larger of the other two. Expects a finite def with a valid capsule axis.
WorldShape MakeWorldShape(const ShapeDef& def, Vec3 position, Quat rotation, Vec3 scale);
// The same, written in place (the world refreshes thousands of these per step).
void PlaceShape(const ShapeDef& def, Vec3 position, Quat rotation, Vec3 scale, WorldShape* out);

Aabb ShapeBounds(const WorldShape& s);

// True when the shapes touch or intersect (touching counts).
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// Squared distances used by the overlap tests, exposed for tests.
float SqDistPointSegment(Vec3 p, Vec3 a, Vec3 b);
float SqDistSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2);
float SqDistPointBox(Vec3 p, const WorldShape& box);

struct ShapeRayHit {
  float distance = 0;
  Vec3 normal;
};

// Ray against one shape; dir must be unit length. Only surfaces the ray enters count: a
// ray starting inside a shape does not hit it (a start on the surface hits at 0).
bool RaycastShape(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, ShapeRayHit* hit);

}  // namespace zd
