// Vertex and index data of the unit primitives of platform/model.h, each round one also
// coarse for parts that cover few pixels. Triangles face outwards: (b - a) x (c - a) points
// along the surface normal.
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

// The meshes the renderer draws: the primitives in PrimitiveType order, then the coarse
// round ones.
enum class MeshId : uint8_t {
  Box,
  Sphere,
  Capsule,
  Cylinder,
  Plane,
  Cone,
  SphereCoarse,
  CapsuleCoarse,
  CylinderCoarse,
  ConeCoarse
};
inline constexpr int kMeshCount = 10;

// The mesh of a primitive; `coarse` only changes round ones.
MeshId MeshFor(PrimitiveType type, bool coarse);

struct PrimitiveMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;

  static PrimitiveMesh Build(MeshId mesh);
};

// Indices of a mesh: the vertices one instance of it sends down the pipeline.
int MeshIndexCount(MeshId mesh);

}  // namespace zd
