#include "backends/gl/primitive_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zd {

namespace {

// The finest level has enough segments for round outlines at phone sizes; each coarser one
// stands in for parts too small on the screen to show the difference, where the vertex work
// (done on the CPU by software renderers) still would. Slices by fours keep the widest ring
// on the axes; even stacks give a capsule's two caps a shared equator.
struct Detail {
  int slices, stacks;
};
constexpr Detail kDetails[kRoundLevels] = {{20, 12}, {16, 8}, {12, 6}, {8, 4}, {4, 2}};
// Rings of the half sphere turned to the eye, by level: its outline is the rim, so it
// needs far fewer rings than a whole sphere for the same outline.
constexpr int kFacingRings[kRoundLevels] = {5, 4, 3, 2, 1};

Vec3 Around(float angle, float radius, float y) {
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

class Builder {
 public:
  Builder(PrimitiveMesh& m, Detail d) : slices(d.slices), stacks(d.stacks), m_(m) {}
  const int slices, stacks;

  float SliceAngle(int s) const {
    return 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
  }
  uint16_t next() const { return static_cast<uint16_t>(m_.vertices.size()); }
  uint16_t Vertex(Vec3 p, Vec3 n) {
    m_.vertices.push_back({p, n.Normalized()});
    return static_cast<uint16_t>(m_.vertices.size() - 1);
  }
  // Orients the triangle by its vertex normals, so callers need not track winding.
  void Triangle(uint16_t a, uint16_t b, uint16_t c) {
    const MeshVertex& va = m_.vertices[a];
    const MeshVertex& vb = m_.vertices[b];
    const MeshVertex& vc = m_.vertices[c];
    const Vec3 face = Cross(vb.position - va.position, vc.position - va.position);
    if (face.SqrLength() < 1e-14f) return;  // degenerate (a pole)
    const Vec3 n = va.normal + vb.normal + vc.normal;
    if (Dot(face, n) < 0) std::swap(b, c);
    m_.indices.insert(m_.indices.end(), {a, b, c});
  }
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // Rows of rings (each slices + 1 vertices, the seam doubled) joined into quads.
  void JoinRings(uint16_t first, int rings) {
    const int stride = slices + 1;
    for (int r = 0; r + 1 < rings; ++r)
      for (int s = 0; s < slices; ++s) {
        auto at = [&](int rr, int ss) { return static_cast<uint16_t>(first + rr * stride + ss); };
        Quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
      }
  }
  // Rings of a sphere of diameter 1 from stack `from` to `to` (0 is the top pole), shifted
  // by `centreY` (the capsule's caps).
  void SphereRings(int from, int to, float centreY) {
    for (int st = from; st <= to; ++st) {
      const float lat = kPi * static_cast<float>(st) / static_cast<float>(stacks);
      for (int s = 0; s <= slices; ++s) {
        const float a = SliceAngle(s);
        const Vec3 n{std::sin(lat) * std::cos(a), std::cos(lat), std::sin(lat) * std::sin(a)};
        Vertex(Around(a, 0.5f * std::sin(lat), 0.5f * std::cos(lat) + centreY), n);
      }
    }
  }
  // A flat disc of radius r at height y facing up (+1) or down (-1): a fan from one rim
  // corner, two triangles fewer than one from the centre.
  void Disc(float y, float r, float up) {
    const Vec3 n{0, up, 0};
    const uint16_t first = next();
    for (int s = 0; s < slices; ++s) Vertex(Around(SliceAngle(s), r, y), n);
    for (int s = 1; s + 1 < slices; ++s)
      Triangle(first, static_cast<uint16_t>(first + s), static_cast<uint16_t>(first + s + 1));
  }

 private:
  PrimitiveMesh& m_;
};

void BoxFace(Builder& b, Vec3 n) {
  // Two axes across the face.
  const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  const Vec3 v = Cross(n, u);
  const Vec3 c = n * 0.5f;
  const uint16_t i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n);
  const uint16_t i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n);
  const uint16_t i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n);
  const uint16_t i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n);
  b.Quad(i0, i1, i2, i3);
}

void BuildBox(Builder& b) {
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) BoxFace(b, n);
}

// Bit 0, 1, 2 of `sides`: the +x, +y, +z face, else the -x, -y, -z one.
void BuildBoxFaces(Builder& b, int sides) {
  for (int axis = 0; axis < 3; ++axis) {
    Vec3 n;
    n[axis] = (sides >> axis) & 1 ? 1.0f : -1.0f;
    BoxFace(b, n);
  }
}

void BuildSphere(Builder& b) {
  const uint16_t first = b.next();
  b.SphereRings(0, b.stacks, 0);
  b.JoinRings(first, b.stacks + 1);
}

void BuildCapsule(Builder& b) {
  const uint16_t first = b.next();
  const int half = b.stacks / 2;
  b.SphereRings(0, half, 0.5f);          // top cap down to its equator
  b.SphereRings(half, b.stacks, -0.5f);  // bottom cap from its equator
  b.JoinRings(first, 2 * (half + 1));    // the joined equators make the side
}

// Rings from the pole (0) to the rim (90 degrees), closer together near the rim.
void BuildHalfSphere(Builder& b, int rings) {
  const uint16_t first = b.next();
  for (int r = 0; r <= rings; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(rings);
    const float lat = 0.5f * kPi * std::sin(0.5f * kPi * t);
    for (int s = 0; s <= b.slices; ++s) {
      const float a = b.SliceAngle(s);
      const Vec3 n{std::sin(lat) * std::cos(a), std::cos(lat), std::sin(lat) * std::sin(a)};
      b.Vertex(n * 0.5f, n);
    }
  }
  b.JoinRings(first, rings + 1);
}

void BuildCylinder(Builder& b) {
  const uint16_t first = b.next();
  for (float y : {1.0f, -1.0f})
    for (int s = 0; s <= b.slices; ++s) {
      const float a = b.SliceAngle(s);
      b.Vertex(Around(a, 0.5f, y), {std::cos(a), 0, std::sin(a)});
    }
  b.JoinRings(first, 2);
  b.Disc(1, 0.5f, 1);
  b.Disc(-1, 0.5f, -1);
}

void BuildCone(Builder& b) {
  // Side normals lean up by the slope (radius 0.5 over height 1).
  auto normal = [](float a) { return Vec3{std::cos(a), 0.5f, std::sin(a)}; };
  for (int s = 0; s < b.slices; ++s) {
    const float a0 = b.SliceAngle(s), a1 = b.SliceAngle(s + 1);
    const uint16_t tip = b.Vertex({0, 0.5f, 0}, normal((a0 + a1) * 0.5f));
    const uint16_t i0 = b.Vertex(Around(a0, 0.5f, -0.5f), normal(a0));
    const uint16_t i1 = b.Vertex(Around(a1, 0.5f, -0.5f), normal(a1));
    b.Triangle(tip, i0, i1);
  }
  b.Disc(-0.5f, 0.5f, -1);
}

void BuildPlane(Builder& b) {
  const Vec3 n{0, 1, 0};
  const uint16_t i0 = b.Vertex({-0.5f, 0, -0.5f}, n);
  const uint16_t i1 = b.Vertex({0.5f, 0, -0.5f}, n);
  const uint16_t i2 = b.Vertex({0.5f, 0, 0.5f}, n);
  const uint16_t i3 = b.Vertex({-0.5f, 0, 0.5f}, n);
  b.Quad(i0, i1, i2, i3);
}

}  // namespace

MeshId MeshFor(PrimitiveType type, int level) {
  const int l = std::clamp(level, 0, kRoundLevels - 1);
  auto at = [l](MeshId finest) { return static_cast<MeshId>(static_cast<int>(finest) + l); };
  switch (type) {
    case PrimitiveType::Box:
      return MeshId::Box;
    case PrimitiveType::Plane:
      return MeshId::Plane;
    case PrimitiveType::Sphere:
      return at(MeshId::Sphere);
    case PrimitiveType::Capsule:
      return at(MeshId::Capsule);
    case PrimitiveType::Cylinder:
      return at(MeshId::Cylinder);
    case PrimitiveType::Cone:
      return at(MeshId::Cone);
  }
  return MeshId::Box;
}

MeshId SphereFacing(int level) {
  return static_cast<MeshId>(static_cast<int>(MeshId::SphereFacing) +
                             std::clamp(level, 0, kRoundLevels - 1));
}

MeshId BoxFacing(Vec3 eyeLocal) {
  const int sides = (eyeLocal.x > 0 ? 1 : 0) | (eyeLocal.y > 0 ? 2 : 0) | (eyeLocal.z > 0 ? 4 : 0);
  return static_cast<MeshId>(static_cast<int>(MeshId::BoxFaces) + sides);
}

PrimitiveType MeshPrimitive(MeshId mesh) {
  const int i = static_cast<int>(mesh);
  if (i >= static_cast<int>(MeshId::SphereFacing)) return PrimitiveType::Sphere;
  if (mesh == MeshId::Box || i >= static_cast<int>(MeshId::BoxFaces)) return PrimitiveType::Box;
  if (mesh == MeshId::Plane) return PrimitiveType::Plane;
  constexpr PrimitiveType kRound[4] = {PrimitiveType::Sphere, PrimitiveType::Capsule,
                                       PrimitiveType::Cylinder, PrimitiveType::Cone};
  return kRound[std::clamp((i - static_cast<int>(MeshId::Sphere)) / kRoundLevels, 0, 3)];
}

int MeshLevel(MeshId mesh) {
  if (MeshPrimitive(mesh) == PrimitiveType::Box) return 0;
  if (mesh >= MeshId::SphereFacing)
    return static_cast<int>(mesh) - static_cast<int>(MeshId::SphereFacing);
  const int i = static_cast<int>(mesh) - static_cast<int>(MeshId::Sphere);
  return i < 0 ? 0 : i % kRoundLevels;
}

int RoundSegments(int level) { return kDetails[std::clamp(level, 0, kRoundLevels - 1)].slices; }

int LevelForRadius(float radiusPixels, float tolerancePixels, float longestEdgePixels) {
  // A ring of n corners falls short of its circle by r (1 - cos(pi / n)) between corners,
  // and its edges are 2 r sin(pi / n) long; the stacks are as fine as the slices or finer.
  for (int level = kRoundLevels - 1; level > 0; --level) {
    const float half = kPi / static_cast<float>(RoundSegments(level));
    if (radiusPixels * (1 - std::cos(half)) <= tolerancePixels &&
        2 * radiusPixels * std::sin(half) <= longestEdgePixels)
      return level;
  }
  return 0;
}

PrimitiveMesh PrimitiveMesh::Build(MeshId mesh) {
  PrimitiveMesh m;
  Builder b(m, kDetails[MeshLevel(mesh)]);
  switch (MeshPrimitive(mesh)) {
    case PrimitiveType::Box:
      if (mesh == MeshId::Box) {
        BuildBox(b);
      } else {
        BuildBoxFaces(b, static_cast<int>(mesh) - static_cast<int>(MeshId::BoxFaces));
      }
      break;
    case PrimitiveType::Plane:
      BuildPlane(b);
      break;
    case PrimitiveType::Sphere:
      if (mesh >= MeshId::SphereFacing) {
        BuildHalfSphere(b, kFacingRings[MeshLevel(mesh)]);
      } else {
        BuildSphere(b);
      }
      break;
    case PrimitiveType::Capsule:
      BuildCapsule(b);
      break;
    case PrimitiveType::Cylinder:
      BuildCylinder(b);
      break;
    case PrimitiveType::Cone:
      BuildCone(b);
      break;
  }
  return m;
}

int MeshIndexCount(MeshId mesh) {
  static const auto kCounts = [] {
    std::array<int, kMeshCount> counts{};
    for (int i = 0; i < kMeshCount; ++i)
      counts[static_cast<size_t>(i)] =
          static_cast<int>(PrimitiveMesh::Build(static_cast<MeshId>(i)).indices.size());
    return counts;
  }();
  return kCounts[static_cast<size_t>(mesh)];
}

}  // namespace zd
