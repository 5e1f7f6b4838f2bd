// The unit meshes: the documented sizes, outward faces and closed surfaces, at every level of
// detail; and the level a round part's size on the screen picks.
#include "backends/gl/primitive_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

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

// Every level of every round primitive, named by its level.
std::vector<MeshCase> AllMeshes() {
  std::vector<MeshCase> cases = {
      {"Box", MeshId::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
      {"Plane", MeshId::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false}};
  const MeshCase round[] = {
      {"Sphere", MeshId::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
      {"Capsule", MeshId::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
      {"Cylinder", MeshId::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
      {"Cone", MeshId::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true}};
  static const char* const kLevelNames[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
  static_assert(kRoundLevels <= 8);
  static std::vector<std::string> names;
  names.reserve(5 * kRoundLevels + 8);
  for (int level = 0; level < kRoundLevels; ++level) {
    names.push_back(std::string("SphereFacing") + kLevelNames[level]);
    cases.push_back(
        {names.back().c_str(), SphereFacing(level), {-0.5f, 0, -0.5f}, {0.5f, 0.5f, 0.5f}, false});
  }
  for (int sides = 0; sides < 8; ++sides) {
    names.push_back(std::string("BoxFaces") + kLevelNames[sides]);
    cases.push_back({names.back().c_str(),
                     static_cast<MeshId>(static_cast<int>(MeshId::BoxFaces) + sides),
                     {-0.5f, -0.5f, -0.5f},
                     {0.5f, 0.5f, 0.5f},
                     false});
  }
  for (const MeshCase& r : round)
    for (int level = 0; level < kRoundLevels; ++level) {
      MeshCase c = r;
      c.mesh = MeshFor(MeshPrimitive(r.mesh), level);
      names.push_back(std::string(r.name) + kLevelNames[level]);
      c.name = names.back().c_str();
      cases.push_back(c);
    }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(All, Meshes, ::testing::ValuesIn(AllMeshes()),
                         [](const ::testing::TestParamInfo<MeshCase>& i) {
                           return std::string(i.param.name);
                         });

TEST(MeshFor, LevelsOnlyChangeRoundPrimitives) {
  EXPECT_EQ(MeshFor(PrimitiveType::Box, 3), MeshId::Box);
  EXPECT_EQ(MeshFor(PrimitiveType::Plane, 3), MeshId::Plane);
  EXPECT_EQ(MeshFor(PrimitiveType::Sphere), MeshId::Sphere);
  // Out of range levels clamp to the coarsest or the finest.
  EXPECT_EQ(MeshFor(PrimitiveType::Capsule, -2), MeshId::Capsule);
  EXPECT_EQ(MeshFor(PrimitiveType::Capsule, 99), MeshFor(PrimitiveType::Capsule, kRoundLevels - 1));
  for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                             PrimitiveType::Cone}) {
    // Each level is its own mesh of that primitive, each with fewer vertices to shade.
    for (int level = 1; level < kRoundLevels; ++level) {
      const MeshId finer = MeshFor(type, level - 1), coarser = MeshFor(type, level);
      EXPECT_NE(finer, coarser);
      EXPECT_EQ(MeshPrimitive(coarser), type);
      EXPECT_EQ(MeshLevel(coarser), level);
      EXPECT_LT(MeshIndexCount(coarser), MeshIndexCount(finer)) << PrimitiveTypeName(type);
      EXPECT_LT(RoundSegments(level), RoundSegments(level - 1));
    }
  }
  EXPECT_EQ(static_cast<int>(MeshFor(PrimitiveType::Cone, kRoundLevels - 1)),
            static_cast<int>(MeshId::BoxFaces) - 1);
  // The half spheres turned to the eye: a sphere's at each level, with that level's rim and
  // at most half the vertices of the whole.
  for (int level = 0; level < kRoundLevels; ++level) {
    const MeshId half = SphereFacing(level);
    EXPECT_EQ(MeshPrimitive(half), PrimitiveType::Sphere);
    EXPECT_EQ(MeshLevel(half), level);
    EXPECT_LE(MeshIndexCount(half) * 2, MeshIndexCount(MeshFor(PrimitiveType::Sphere, level)));
  }
  EXPECT_EQ(static_cast<int>(SphereFacing(kRoundLevels - 1)), kMeshCount - 1);
}

// The half box towards an eye holds every face of the whole box that the eye sees (a face
// is seen from in front of its plane), and half its triangles.
TEST(BoxFacing, KeepsEveryFaceTheEyeSees) {
  const PrimitiveMesh whole = PrimitiveMesh::Build(MeshId::Box);
  auto seen = [](const PrimitiveMesh& m, Vec3 eye) {
    std::vector<Vec3> normals;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const MeshVertex& v = m.vertices[m.indices[i]];
      if (Dot(v.normal, eye - v.position) > 0) normals.push_back(v.normal);
    }
    return normals;
  };
  const Vec3 eyes[] = {{3, 4, -5},   {-3, 4, -5}, {0.2f, 6, -4}, {-0.2f, -6, 0.1f},
                       {0.3f, 0, 0}, {-9, -9, 9}, {0, 0, 0.7f},  {0.49f, 0.49f, -0.49f},
                       {2, 0.1f, 0}, {-1, 1, 1}};
  for (const Vec3& eye : eyes) {
    const MeshId half = BoxFacing(eye);
    EXPECT_EQ(MeshPrimitive(half), PrimitiveType::Box);
    const PrimitiveMesh part = PrimitiveMesh::Build(half);
    EXPECT_EQ(part.indices.size() * 2, whole.indices.size());
    const std::vector<Vec3> wanted = seen(whole, eye), got = seen(part, eye);
    EXPECT_EQ(got.size(), wanted.size()) << eye.x << " " << eye.y << " " << eye.z;
    for (const Vec3& n : wanted)
      EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](Vec3 g) { return Dot(g, n) > 0.99f; }))
          << "face " << n.x << " " << n.y << " " << n.z << " lost from " << eye.x << " " << eye.y
          << " " << eye.z;
  }
}

// The level for a circle of a given size on the screen: the coarsest whose outline stays
// within the tolerance in short enough edges, checked against the chosen level and the next
// coarser one.
TEST(LevelForRadius, PicksTheCoarsestLevelWithinTheTolerance) {
  auto fits = [](int level, float radius, float tolerance, float edge) {
    const float half = kPi / static_cast<float>(RoundSegments(level));
    return radius * (1 - std::cos(half)) <= tolerance && 2 * radius * std::sin(half) <= edge;
  };
  struct Limit {
    float tolerance, edge;
  };
  for (Limit limit : {Limit{0.25f, 1000}, Limit{0.5f, 12}, Limit{1, 12}, Limit{1, 6}})
    for (float radius : {0.0f, 0.5f, 1.5f, 3.0f, 6.0f, 10.0f, 20.0f, 30.0f, 60.0f, 500.0f}) {
      const int level = LevelForRadius(radius, limit.tolerance, limit.edge);
      ASSERT_GE(level, 0);
      ASSERT_LT(level, kRoundLevels);
      if (level > 0) {
        EXPECT_TRUE(fits(level, radius, limit.tolerance, limit.edge)) << radius;
      }
      if (level + 1 < kRoundLevels) {
        EXPECT_FALSE(fits(level + 1, radius, limit.tolerance, limit.edge)) << radius;
      }
    }
  // Tiny parts take the coarsest mesh, large ones the finest, and the level never gets
  // finer as the part shrinks.
  EXPECT_EQ(LevelForRadius(0.5f, 0.5f, 12), kRoundLevels - 1);
  EXPECT_EQ(LevelForRadius(200, 0.5f, 12), 0);
  for (float r = 0.25f; r < 100; r += 0.25f)
    EXPECT_GE(LevelForRadius(r, 0.5f, 12), LevelForRadius(r + 0.25f, 0.5f, 12)) << r;
  // A wide ring close to its circle still takes more corners when its edges grow long.
  EXPECT_LT(LevelForRadius(40, 4, 12), LevelForRadius(40, 4, 1000));
}

}  // namespace
}  // namespace zd
