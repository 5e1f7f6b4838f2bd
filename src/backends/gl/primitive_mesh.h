// Vertex and index data of the unit primitives of platform/model.h. Triangles face
// outwards: (b - a) x (c - a) points along the surface normal.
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

struct PrimitiveMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;

  static PrimitiveMesh Build(PrimitiveType type);
};

}  // namespace zd
