/*
 * Places local shapes in the world and answers overlap and ray queries on the result. PlaceShape
 * resolves pose and scale into a centre, axes, end points and a radius; ShapeBounds and the
 * queries then work from that world form alone. ShapesOverlap and RaycastShape pick a helper by
 * shape type. Overlaps mostly compare a squared distance with a squared radius, while two boxes
 * use separating axes. Touching counts as an overlap, and a ray that starts inside a shape does
 * not hit it.
 */
#include "platform/physics_shapes.h"

#include <limits>

namespace zd {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

float Abs(float v) { return std::fabs(v); }

Vec3 AbsVec(Vec3 v) { return {Abs(v.x), Abs(v.y), Abs(v.z)}; }

float MaxAbs3(Vec3 v) { return std::max(Abs(v.x), std::max(Abs(v.y), Abs(v.z))); }

// Poses come from transforms whose rotations are already unit length; skip the sqrt then.
Quat Unit(Quat q) {
  // Tests the squared length, so a quaternion that is already close to unit length is returned
  // unchanged. RotationAxes is only right for unit input.
  float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  return Abs(n - 1) < 1e-6f ? q : q.Normalized();
}

// Columns of the rotation matrix of a unit quaternion.
void RotationAxes(Quat q, Vec3 axes[3]) {
  // Each axis is where the rotation sends that unit vector: a quarter turn about z gives axes[0] =
  // (0, 1, 0).
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  axes[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
  axes[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
  axes[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
}

// Point in the box's own frame (origin at the centre, along its axes).
Vec3 ToBoxLocal(const WorldShape& box, Vec3 p) {
  Vec3 d = p - box.centre;
  // Dotting with unit axes undoes the rotation, and lengths are kept, so distances measured in
  // this frame hold in the world too.
  return {Dot(d, box.axes[0]), Dot(d, box.axes[1]), Dot(d, box.axes[2])};
}

// Only the part beyond each face counts, so a point inside gives 0. With p = (3, 0, 5) and h = (1,
// 1, 1) the result is 4 + 16 = 20.
float SqDistPointAabbLocal(Vec3 p, Vec3 h) {
  float sq = 0;
  for (int i = 0; i < 3; ++i) {
    float excess = Abs(p[i]) - h[i];
    if (excess > 0) sq += excess * excess;
  }
  return sq;
}

// Does segment a..b (box frame) pass through the box [-h, h]?
bool SegmentHitsAabbLocal(Vec3 a, Vec3 b, Vec3 h) {
  Vec3 d = b - a;
  // Range of the segment still inside all slabs tested so far. From x = -2 to x = 2 against a half
  // extent of 1 it narrows to 0.25..0.75.
  float t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    // Almost parallel to this pair of faces: dividing would blow up, and only the start position
    // decides.
    if (Abs(d[i]) < 1e-12f) {
      if (Abs(a[i]) > h[i]) return false;
      continue;
    }
    float inv = 1.0f / d[i];
    float e0 = (-h[i] - a[i]) * inv;
    float e1 = (h[i] - a[i]) * inv;
    if (e0 > e1) std::swap(e0, e1);
    t0 = std::max(t0, e0);
    t1 = std::min(t1, e1);
    if (t0 > t1) return false;
  }
  return true;
}

// Separating-axis test of two oriented boxes: 3 + 3 face axes, 9 edge cross products.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  // Slack on the rotation terms keeps near-parallel edge axes from falsely separating.
  constexpr float kEps = 1e-6f;
  float r[3][3], ar[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // b's axes expressed in a's frame, so the tests below need no further world vectors.
      r[i][j] = Dot(a.axes[i], b.axes[j]);
      ar[i][j] = Abs(r[i][j]) + kEps;
    }
  }
  Vec3 d = b.centre - a.centre;
  float t[3] = {Dot(d, a.axes[0]), Dot(d, a.axes[1]), Dot(d, a.axes[2])};
  const Vec3& ea = a.halfExtents;
  const Vec3& eb = b.halfExtents;

  for (int i = 0; i < 3; ++i) {
    float ra = ea[i];
    // Half the length of b's shadow on a's axis i. The boxes are apart if the centres are further
    // from each other than both half shadows together.
    float rb = eb.x * ar[i][0] + eb.y * ar[i][1] + eb.z * ar[i][2];
    if (Abs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea.x * ar[0][j] + ea.y * ar[1][j] + ea.z * ar[2][j];
    float rb = eb[j];
    if (Abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The axis is a's edge i crossed with b's edge j. It is perpendicular to both edges, so the
      // extents along i and j drop out and only two terms per box remain. It is not unit length,
      // but both sides of the comparison scale alike.
      float ra = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
      float rb = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
      float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (Abs(dist) > ra + rb) return false;
    }
  }
  return true;
}

// Squared distance of segment a..b to a box, zero when it passes through. Without an
// intersection the closest box point lies on an edge, or the closest segment point is an
// endpoint, so endpoints and the 12 edges cover every case.
float SqDistSegmentBox(Vec3 wa, Vec3 wb, const WorldShape& box) {
  Vec3 a = ToBoxLocal(box, wa);
  Vec3 b = ToBoxLocal(box, wb);
  const Vec3& h = box.halfExtents;
  // Has to come before the distances: a segment that pierces two faces has both ends outside and
  // may be far from every edge, yet its distance is 0.
  if (SegmentHitsAabbLocal(a, b, h)) return 0;
  float best = std::min(SqDistPointAabbLocal(a, h), SqDistPointAabbLocal(b, h));
  for (int axis = 0; axis < 3; ++axis) {
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    // The two bits of corner choose the sides on the other two axes, giving four parallel edges
    // for each axis.
    for (int corner = 0; corner < 4; ++corner) {
      Vec3 e0, e1;
      e0[axis] = -h[axis];
      e1[axis] = h[axis];
      e0[u] = e1[u] = (corner & 1) ? h[u] : -h[u];
      e0[v] = e1[v] = (corner & 2) ? h[v] : -h[v];
      best = std::min(best, SqDistSegmentSegment(a, b, e0, e1));
    }
  }
  return best;
}

bool SphereBox(const WorldShape& s, const WorldShape& box) {
  return SqDistPointBox(s.centre, box) <= s.radius * s.radius;
}

bool CapsuleBox(const WorldShape& c, const WorldShape& box) {
  float r = c.radius;
  // Cheap reject: the capsule's bounds against the box grown by the radius.
  Vec3 a = ToBoxLocal(box, c.p0);
  Vec3 b = ToBoxLocal(box, c.p1);
  for (int i = 0; i < 3; ++i) {
    // Skips the twelve edge tests of SqDistSegmentBox when the segment lies wholly beyond one
    // grown face.
    float lim = box.halfExtents[i] + r;
    if (std::min(a[i], b[i]) > lim || std::max(a[i], b[i]) < -lim) return false;
  }
  return SqDistSegmentBox(c.p0, c.p1, box) <= r * r;
}

float Sq(float v) { return v * v; }

// Entry distance of a ray into a sphere; false when it misses or starts inside.
bool RaySphere(Vec3 centre, float radius, Vec3 o, Vec3 dir, float* t) {
  Vec3 m = o - centre;
  // With a unit dir the hit solves t*t + 2*b*t + c = 0. From 5 away, aimed at the centre of a
  // sphere of radius 1, b = -5 and c = 24, so t = 5 - 1 = 4.
  float b = Dot(m, dir);
  float c = Dot(m, m) - radius * radius;
  if (c < 0) return false;  // starts inside
  if (b > 0) return false;  // outside and pointing away
  float disc = b * b - c;
  if (disc < 0) return false;
  *t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

bool RayBox(const WorldShape& box, Vec3 o, Vec3 dir, float maxDistance, ShapeRayHit* hit) {
  Vec3 lo = ToBoxLocal(box, o);
  Vec3 ld{Dot(dir, box.axes[0]), Dot(dir, box.axes[1]), Dot(dir, box.axes[2])};
  const Vec3& h = box.halfExtents;
  // The ray is inside the box from the latest slab entry to the earliest exit. The axis of that
  // latest entry names the face that was hit.
  float tEnter = -kInf, tExit = kInf;
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    if (Abs(ld[i]) < 1e-12f) {
      if (Abs(lo[i]) > h[i]) return false;
      continue;
    }
    float inv = 1.0f / ld[i];
    float t0 = (-h[i] - lo[i]) * inv;
    float t1 = (h[i] - lo[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tEnter) {
      tEnter = t0;
      enterAxis = i;
    }
    tExit = std::min(tExit, t1);
  }
  // A negative tEnter means that the origin is inside the box or the box lies behind it. enterAxis
  // stays -1 when no component of the direction is large enough to use.
  if (enterAxis < 0 || tEnter > tExit || tEnter < 0 || tEnter > maxDistance) return false;
  hit->distance = tEnter;
  // Points against the ray: moving along +x it enters by the -x face.
  hit->normal = box.axes[enterAxis] * (ld[enterAxis] > 0 ? -1.0f : 1.0f);
  return true;
}

bool RayCapsule(const WorldShape& c, Vec3 o, Vec3 dir, float maxDistance, ShapeRayHit* hit) {
  float r = c.radius;
  if (SqDistPointSegment(o, c.p0, c.p1) < r * r) return false;  // starts inside
  // The first entry into a union of convex pieces is the earliest entry into any piece:
  // the two cap spheres and the side of the cylinder between them.
  float best = kInf, t;
  if (RaySphere(c.p0, r, o, dir, &t)) best = std::min(best, t);
  if (RaySphere(c.p1, r, o, dir, &t)) best = std::min(best, t);
  Vec3 d = c.p1 - c.p0;
  Vec3 m = o - c.p0;
  float dd = Dot(d, d);
  // A capsule whose ends coincide has no side, and its cap spheres already cover it.
  if (dd > 1e-12f) {
    float md = Dot(m, d), nd = Dot(dir, d), mn = Dot(m, dir), mm = Dot(m, m);
    // Quadratic for the infinite cylinder, multiplied through by dd to avoid dividing. qa nears
    // zero as the ray turns parallel to the axis; such a ray can only enter from outside through a
    // cap.
    float qa = dd - nd * nd;
    float qb = dd * mn - nd * md;
    float qc = dd * (mm - r * r) - md * md;
    if (qa > 1e-9f * dd) {
      float disc = qb * qb - qa * qc;
      if (disc >= 0) {
        float tc = (-qb - std::sqrt(disc)) / qa;
        // Position of the hit along the axis, 0 at p0 and 1 at p1. Outside that range the point is
        // on the endless cylinder but not on the capsule.
        float s = (md + tc * nd) / dd;
        if (tc >= 0 && s >= 0 && s <= 1) best = std::min(best, tc);
      }
    }
  }
  // Written as a negation so that a NaN maxDistance gives a miss.
  if (best == kInf || !(best <= maxDistance)) return false;
  Vec3 p = o + dir * best;
  // The normal runs from the nearest axis point to the hit. Clamping makes that point a cap centre
  // when the hit is on a cap.
  float s = dd > 1e-12f ? Clamp01(Dot(p - c.p0, d) / dd) : 0.0f;
  hit->distance = best;
  hit->normal = (p - (c.p0 + d * s)).Normalized();
  return true;
}

}  // namespace

// Takes the full size, unlike WorldShape::Box, which takes half extents. Values are stored as
// given, and signs are dealt with in PlaceShape.
ShapeDef ShapeDef::Box(Vec3 centre, Vec3 size) {
  ShapeDef d;
  d.type = ShapeType::Box;
  d.centre = centre;
  d.size = size;
  return d;
}

ShapeDef ShapeDef::Sphere(Vec3 centre, float radius) {
  ShapeDef d;
  d.type = ShapeType::Sphere;
  d.centre = centre;
  d.radius = radius;
  return d;
}

// axis is used as a subscript by PlaceShape, so it must be 0, 1 or 2.
ShapeDef ShapeDef::Capsule(Vec3 centre, float radius, float height, int axis) {
  ShapeDef d;
  d.type = ShapeType::Capsule;
  d.centre = centre;
  d.radius = radius;
  d.height = height;
  d.axis = axis;
  return d;
}

WorldShape WorldShape::Box(Vec3 centre, Quat rotation, Vec3 halfExtents) {
  WorldShape s;
  s.type = ShapeType::Box;
  s.centre = centre;
  RotationAxes(Unit(rotation), s.axes);
  s.halfExtents = AbsVec(halfExtents);
  return s;
}

WorldShape WorldShape::Sphere(Vec3 centre, float radius) {
  WorldShape s;
  s.type = ShapeType::Sphere;
  s.centre = s.p0 = s.p1 = centre;
  // A negative radius becomes 0 here, whereas PlaceShape uses its absolute value.
  s.radius = std::max(0.0f, radius);
  return s;
}

WorldShape WorldShape::Capsule(Vec3 p0, Vec3 p1, float radius) {
  WorldShape s;
  s.type = ShapeType::Capsule;
  s.p0 = p0;
  s.p1 = p1;
  s.centre = (p0 + p1) * 0.5f;
  s.radius = std::max(0.0f, radius);
  return s;
}

WorldShape MakeWorldShape(const ShapeDef& def, Vec3 position, Quat rotation, Vec3 scale) {
  WorldShape s;
  PlaceShape(def, position, rotation, scale, &s);
  return s;
}

// Fills in place and writes only what the type uses. When `out` is reused for another type, its
// remaining fields keep old values and must not be read.
void PlaceShape(const ShapeDef& def, Vec3 position, Quat rotation, Vec3 scale, WorldShape* out) {
  WorldShape& s = *out;
  Quat q = Unit(rotation);
  s.type = def.type;
  // The offset is scaled, then rotated, then moved; a zero offset skips the rotation.
  s.centre = def.centre == Vec3{} ? position : position + q * Scale(scale, def.centre);
  switch (def.type) {
    case ShapeType::Box:
      RotationAxes(q, s.axes);
      // Size (2, 4, 6) with scale (1, -2, 1) gives half extents (1, 4, 3).
      s.halfExtents = Scale(AbsVec(scale), AbsVec(def.size)) * 0.5f;
      s.radius = 0;
      break;
    case ShapeType::Sphere:
      s.p0 = s.p1 = s.centre;
      // A sphere must stay round, so an uneven scale uses its largest component.
      s.radius = Abs(def.radius) * MaxAbs3(scale);
      break;
    case ShapeType::Capsule: {
      int k = def.axis;
      // Only the two axes across the capsule widen it; the scale along its length goes into the
      // height.
      float r = Abs(def.radius) * std::max(Abs(scale[(k + 1) % 3]), Abs(scale[(k + 2) % 3]));
      // The height includes both caps: radius 0.5 and height 2 leave 0.5 on each side of the
      // centre. When the height is no more than twice the radius, the ends meet and the capsule is
      // a sphere.
      float half = std::max(0.0f, Abs(def.height) * Abs(scale[k]) * 0.5f - r);
      RotationAxes(q, s.axes);
      Vec3 dir = s.axes[k];
      s.p0 = s.centre - dir * half;
      s.p1 = s.centre + dir * half;
      s.radius = r;
      break;
    }
  }
}

Aabb ShapeBounds(const WorldShape& s) {
  Vec3 e;
  Aabb box;
  switch (s.type) {
    case ShapeType::Box:
      for (int i = 0; i < 3; ++i) {
        // The box's reach along world axis i is the sum of what its three axes contribute,
        // whatever their signs.
        e[i] = Abs(s.axes[0][i]) * s.halfExtents.x + Abs(s.axes[1][i]) * s.halfExtents.y +
               Abs(s.axes[2][i]) * s.halfExtents.z;
      }
      box = {s.centre - e, s.centre + e};
      break;
    case ShapeType::Sphere:
      e = {s.radius, s.radius, s.radius};
      box = {s.centre - e, s.centre + e};
      break;
    case ShapeType::Capsule:
      for (int i = 0; i < 3; ++i) {
        box.min[i] = std::min(s.p0[i], s.p1[i]) - s.radius;
        box.max[i] = std::max(s.p0[i], s.p1[i]) + s.radius;
      }
      break;
  }
  // Pad by a few ulps so rounding never leaves a touching pair out of the broadphase.
  for (int i = 0; i < 3; ++i) {
    // Grows with the distance from the origin and the size, as rounding does; the constant covers
    // tiny boxes near zero. For 99..101 it is about 4e-5.
    float pad = 4e-7f * (Abs(box.min[i] + box.max[i]) * 0.5f + (box.max[i] - box.min[i])) + 1e-7f;
    box.min[i] -= pad;
    box.max[i] += pad;
  }
  return box;
}

float SqDistPointSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  Vec3 ap = p - a;
  float e = Dot(ap, ab);
  // Also catches a segment of zero length, where e is 0, before the division by f below.
  if (e <= 0) return Dot(ap, ap);
  float f = Dot(ab, ab);
  if (e >= f) {
    Vec3 bp = p - b;
    return Dot(bp, bp);
  }
  // Pythagoras: for p = (2, 3, 0) and a segment from the origin to (4, 0, 0) this is 13 - 64 / 16
  // = 9. Rounding could take it just below zero, hence the max.
  return std::max(0.0f, Dot(ap, ap) - e * e / f);
}

// Finds s and t in 0..1 for the closest points p1 + d1 * s and p2 + d2 * t. Segments shorter than
// the epsilon are treated as points, which keeps a and e out of the divisions.
float SqDistSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
  constexpr float kEps = 1e-12f;
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  float s, t;
  if (a <= kEps && e <= kEps) return Dot(r, r);
  if (a <= kEps) {
    s = 0;
    t = Clamp01(f / e);
  } else {
    float c = Dot(d1, r);
    if (e <= kEps) {
      t = 0;
      s = Clamp01(-c / a);
    } else {
      float b = Dot(d1, d2);
      // Equals a * e times the squared sine of the angle between the segments, so the test below
      // compares it with a * e and does not depend on their lengths.
      float denom = a * e - b * b;
      // Parallel segments: any s works, the clamps below find the closest t.
      s = denom > 1e-7f * a * e ? Clamp01((b * f - c * e) / denom) : 0.0f;
      // Best t for the chosen s. If it falls off the second segment it is clamped to that end, and
      // s has to be solved again for the end point.
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Clamp01((b - c) / a);
      }
    }
  }
  Vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return Dot(diff, diff);
}

float SqDistPointBox(Vec3 p, const WorldShape& box) {
  return SqDistPointAabbLocal(ToBoxLocal(box, p), box.halfExtents);
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  const WorldShape* x = &a;
  const WorldShape* y = &b;
  // Order the pair so that x.type <= y.type (Box < Sphere < Capsule).
  if (x->type > y->type) std::swap(x, y);
  // Since the types are ordered, the inner cases need only cover partners of the same or a later
  // type.
  switch (x->type) {
    case ShapeType::Box:
      switch (y->type) {
        case ShapeType::Box:
          return BoxBox(*x, *y);
        case ShapeType::Sphere:
          return SphereBox(*y, *x);
        case ShapeType::Capsule:
          return CapsuleBox(*y, *x);
      }
      break;
    case ShapeType::Sphere:
      if (y->type == ShapeType::Sphere) {
        return Dot(x->centre - y->centre, x->centre - y->centre) <= Sq(x->radius + y->radius);
      }
      return SqDistPointSegment(x->centre, y->p0, y->p1) <= Sq(x->radius + y->radius);
    case ShapeType::Capsule:
      return SqDistSegmentSegment(x->p0, x->p1, y->p0, y->p1) <= Sq(x->radius + y->radius);
  }
  return false;
}

// dir must be unit length, as the sphere and capsule formulas assume it and distance is measured
// along it. hit is written only when the result is true.
bool RaycastShape(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, ShapeRayHit* hit) {
  switch (s.type) {
    case ShapeType::Box:
      return RayBox(s, origin, dir, maxDistance, hit);
    case ShapeType::Sphere: {
      float t;
      if (!RaySphere(s.centre, s.radius, origin, dir, &t) || t > maxDistance) return false;
      hit->distance = t;
      hit->normal = (origin + dir * t - s.centre).Normalized();
      return true;
    }
    case ShapeType::Capsule:
      return RayCapsule(s, origin, dir, maxDistance, hit);
  }
  return false;
}

}  // namespace zd
