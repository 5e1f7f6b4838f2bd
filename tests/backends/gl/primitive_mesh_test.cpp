// The unit meshes: the documented sizes, outward faces and closed surfaces, for the fine and
// the coarse round ones.
#include "backends/gl/primitive_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace zd {
namespace {

struct MeshCase {
  const char* name;
  MeshId mesh;
  Vec3 min, max;  // the unit shape's bounds
  bool closed;
};

void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

class Meshes : public ::testing::TestWithParam<MeshCase> {};

constexpr float kEps = 1e-4f;

TEST_P(Meshes, FillTheDocumentedUnitShape) {
  const MeshCase& c = GetParam();
  const PrimitiveMesh m = PrimitiveMesh::Build(c.mesh);
  ASSERT_FALSE(m.vertices.empty());
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const MeshVertex& v : m.vertices) {
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], v.position[i]);
      hi[i] = std::max(hi[i], v.position[i]);
    }
    EXPECT_NEAR(v.normal.Length(), 1.0f, kEps);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(lo[i], c.min[i], kEps) << "axis " << i;
    EXPECT_NEAR(hi[i], c.max[i], kEps) << "axis " << i;
  }
}

TEST_P(Meshes, FacesPointOutwardsAndCloseTheSurface) {
  const MeshCase& c = GetParam();
  const PrimitiveMesh m = PrimitiveMesh::Build(c.mesh);
  ASSERT_EQ(m.indices.size() % 3, 0u);
  // Edges by position (seams double their vertices): on a closed surface each directed
  // edge appears once and its reverse once, so no hole and no face turned the wrong way.
  using Key = std::tuple<long, long, long>;
  auto key = [](Vec3 p) {
    return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
  };
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const uint16_t idx[3] = {m.indices[i], m.indices[i + 1], m.indices[i + 2]};
    for (uint16_t k : idx) ASSERT_LT(k, m.vertices.size());
    const Vec3 a = m.vertices[idx[0]].position, b = m.vertices[idx[1]].position,
               d = m.vertices[idx[2]].position;
    const Vec3 face = Cross(b - a, d - a);
    ASSERT_GT(face.Length(), 0) << "degenerate triangle " << i / 3;
    const Vec3 normals =
        m.vertices[idx[0]].normal + m.vertices[idx[1]].normal + m.vertices[idx[2]].normal;
    EXPECT_GT(Dot(face, normals), 0) << "triangle " << i / 3 << " faces inwards";
    for (int e = 0; e < 3; ++e)
      ++edges[{key(m.vertices[idx[e]].position), key(m.vertices[idx[(e + 1) % 3]].position)}];
  }
  if (!c.closed) return;
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1) << "edge used " << count << " times one way";
    auto reverse = edges.find({edge.second, edge.first});
    EXPECT_TRUE(reverse != edges.end() && reverse->second == 1) << "open or twisted edge";
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, Meshes,
    ::testing::Values(
        MeshCase{"Box", MeshId::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        MeshCase{"Sphere", MeshId::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        MeshCase{
            "SphereCoarse", MeshId::SphereCoarse, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        MeshCase{"Capsule", MeshId::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        MeshCase{"CapsuleCoarse", MeshId::CapsuleCoarse, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        MeshCase{"Cylinder", MeshId::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        MeshCase{
            "CylinderCoarse", MeshId::CylinderCoarse, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        MeshCase{"Cone", MeshId::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        MeshCase{"ConeCoarse", MeshId::ConeCoarse, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        MeshCase{"Plane", MeshId::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false}),
    [](const ::testing::TestParamInfo<MeshCase>& i) { return std::string(i.param.name); });

TEST(MeshFor, CoarseOnlyChangesRoundPrimitives) {
  EXPECT_EQ(MeshFor(PrimitiveType::Box, true), MeshId::Box);
  EXPECT_EQ(MeshFor(PrimitiveType::Plane, true), MeshId::Plane);
  EXPECT_EQ(MeshFor(PrimitiveType::Sphere, false), MeshId::Sphere);
  EXPECT_EQ(MeshFor(PrimitiveType::Sphere, true), MeshId::SphereCoarse);
  EXPECT_EQ(MeshFor(PrimitiveType::Capsule, true), MeshId::CapsuleCoarse);
  EXPECT_EQ(MeshFor(PrimitiveType::Cylinder, true), MeshId::CylinderCoarse);
  EXPECT_EQ(MeshFor(PrimitiveType::Cone, true), MeshId::ConeCoarse);
  // The coarse meshes are the point: far fewer vertices to shade.
  for (auto [fine, coarse] : {std::pair{MeshId::Sphere, MeshId::SphereCoarse},
                              std::pair{MeshId::Capsule, MeshId::CapsuleCoarse}})
    EXPECT_LT(PrimitiveMesh::Build(coarse).vertices.size() * 2,
              PrimitiveMesh::Build(fine).vertices.size());
}

}  // namespace
}  // namespace zd
