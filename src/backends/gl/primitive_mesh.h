// Vertex and index data of the unit primitives of platform/model.h. The round ones come at
// several levels of detail, for parts that cover fewer pixels. Triangles face outwards:
// (b - a) x (c - a) points along the surface normal.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/model.h"

namespace zd {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

// Levels of detail of spheres, capsules, cylinders and cones, 0 the finest.
inline constexpr int kRoundLevels = 5;

// The meshes the renderer draws: the box and the plane, then each round primitive at every
// level, finest first (MeshFor gives the ones between the named ones), then the eight
// halves of the box that one eye can see (BoxFacing), then at every level the half sphere
// a sphere turned to the eye shows (SphereFacing).
enum class MeshId : uint8_t {
  Box,
  Plane,
  Sphere,
  Capsule = Sphere + kRoundLevels,
  Cylinder = Capsule + kRoundLevels,
  Cone = Cylinder + kRoundLevels,
  BoxFaces = Cone + kRoundLevels,
  SphereFacing = BoxFaces + 8
};
inline constexpr int kMeshCount = 2 + 5 * kRoundLevels + 8;

// The mesh of a primitive at a level of detail (clamped); box and plane have one.
MeshId MeshFor(PrimitiveType type, int level = 0);
PrimitiveType MeshPrimitive(MeshId mesh);
int MeshLevel(MeshId mesh);
// The three faces of the unit box towards a point in the box's own frame: of each pair of
// opposite faces the one on the point's side, so every face the point sees is among them
// (from between a pair's planes it sees neither). Half a box's vertices.
MeshId BoxFacing(Vec3 eyeLocal);
// The half of a unit sphere facing +y, at a level: its rim, the outline of a sphere turned
// so +y points at the eye, has the level's segments; the rings inside gather towards the
// rim, where the surface turns away fastest.
MeshId SphereFacing(int level);
// Segments around a round mesh at a level (its rings' corners).
int RoundSegments(int level);
// The coarsest level whose outline of a circle `radiusPixels` across its radius on the
// screen stays within `tolerancePixels` of the true circle, with no edge longer than
// `longestEdgePixels` (long straight runs show as corners even when close to the circle).
int LevelForRadius(float radiusPixels, float tolerancePixels, float longestEdgePixels);

struct PrimitiveMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;

  static PrimitiveMesh Build(MeshId mesh);
};

// Indices of a mesh: the vertices one instance of it sends down the pipeline.
int MeshIndexCount(MeshId mesh);

}  // namespace zd
