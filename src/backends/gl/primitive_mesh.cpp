#include "backends/gl/primitive_mesh.h"

#include <cmath>

namespace zd {

namespace {

// Enough segments for round silhouettes at phone sizes; cheap for a software rasterizer.
constexpr int kSlices = 20;
constexpr int kStacks = 12;

class Builder {
 public:
  explicit Builder(PrimitiveMesh& m) : m_(m) {}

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
  // Rows of rings (each kSlices + 1 vertices, the seam doubled) joined into quads.
  void JoinRings(uint16_t first, int rings) {
    const int stride = kSlices + 1;
    for (int r = 0; r + 1 < rings; ++r)
      for (int s = 0; s < kSlices; ++s) {
        auto at = [&](int rr, int ss) { return static_cast<uint16_t>(first + rr * stride + ss); };
        Quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
      }
  }
  // A flat disc of radius r at height y facing `up` (+1) or down (-1).
  void Disc(float y, float r, float up) {
    const Vec3 n{0, up, 0};
    const uint16_t centre = Vertex({0, y, 0}, n);
    const uint16_t first = static_cast<uint16_t>(m_.vertices.size());
    for (int s = 0; s <= kSlices; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / kSlices;
      Vertex({r * std::cos(a), y, r * std::sin(a)}, n);
    }
    for (int s = 0; s < kSlices; ++s)
      Triangle(centre, static_cast<uint16_t>(first + s), static_cast<uint16_t>(first + s + 1));
  }

 private:
  PrimitiveMesh& m_;
};

Vec3 Around(float angle, float radius, float y) {
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

float SliceAngle(int s) { return 2 * kPi * static_cast<float>(s) / kSlices; }

void BuildBox(Builder& b) {
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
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
}

// Rings from the top pole down; `centreY` shifts each hemisphere (capsule).
void SphereRings(Builder& b, int fromStack, int toStack, float centreY, int stacks) {
  for (int st = fromStack; st <= toStack; ++st) {
    const float lat = kPi * static_cast<float>(st) / static_cast<float>(stacks);  // 0 at the top
    const float y = 0.5f * std::cos(lat);
    const float r = 0.5f * std::sin(lat);
    for (int s = 0; s <= kSlices; ++s) {
      const float a = SliceAngle(s);
      const Vec3 n{std::sin(lat) * std::cos(a), std::cos(lat), std::sin(lat) * std::sin(a)};
      b.Vertex(Around(a, r, y + centreY), n);
    }
  }
}

void BuildSphere(PrimitiveMesh& m, Builder& b) {
  const uint16_t first = static_cast<uint16_t>(m.vertices.size());
  SphereRings(b, 0, kStacks, 0, kStacks);
  b.JoinRings(first, kStacks + 1);
}

void BuildCapsule(PrimitiveMesh& m, Builder& b) {
  const uint16_t first = static_cast<uint16_t>(m.vertices.size());
  const int half = kStacks / 2;
  SphereRings(b, 0, half, 0.5f, kStacks);              // top cap down to its equator
  SphereRings(b, half, kStacks, -0.5f, kStacks);       // bottom cap from its equator
  b.JoinRings(first, 2 * (half + 1));                  // the joined equators make the side
}

void BuildCylinder(PrimitiveMesh& m, Builder& b) {
  const uint16_t first = static_cast<uint16_t>(m.vertices.size());
  for (float y : {1.0f, -1.0f})
    for (int s = 0; s <= kSlices; ++s) {
      const float a = SliceAngle(s);
      b.Vertex(Around(a, 0.5f, y), {std::cos(a), 0, std::sin(a)});
    }
  b.JoinRings(first, 2);
  b.Disc(1, 0.5f, 1);
  b.Disc(-1, 0.5f, -1);
}

void BuildCone(PrimitiveMesh& m, Builder& b) {
  // Side normals lean up by the slope (radius 0.5 over height 1).
  for (int s = 0; s < kSlices; ++s) {
    const float a0 = SliceAngle(s), a1 = SliceAngle(s + 1), am = (a0 + a1) * 0.5f;
    auto normal = [](float a) { return Vec3{std::cos(a), 0.5f, std::sin(a)}; };
    const uint16_t tip = b.Vertex({0, 0.5f, 0}, normal(am));
    const uint16_t i0 = b.Vertex(Around(a0, 0.5f, -0.5f), normal(a0));
    const uint16_t i1 = b.Vertex(Around(a1, 0.5f, -0.5f), normal(a1));
    b.Triangle(tip, i0, i1);
  }
  (void)m;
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

PrimitiveMesh PrimitiveMesh::Build(PrimitiveType type) {
  PrimitiveMesh m;
  Builder b(m);
  switch (type) {
    case PrimitiveType::Box: BuildBox(b); break;
    case PrimitiveType::Sphere: BuildSphere(m, b); break;
    case PrimitiveType::Capsule: BuildCapsule(m, b); break;
    case PrimitiveType::Cylinder: BuildCylinder(m, b); break;
    case PrimitiveType::Plane: BuildPlane(b); break;
    case PrimitiveType::Cone: BuildCone(m, b); break;
  }
  return m;
}

}  // namespace zd
