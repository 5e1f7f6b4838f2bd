/*
 * Keeps a slot table of circles and convex polygons and turns their pairwise overlaps into Begin
 * and End events. Creating, posing or reshaping an entry checks the input and recomputes its world
 * form and bounds at once, so Step and Overlaps only read cached geometry. Step collects the pairs
 * that overlap now, merges them by key with the pairs of the previous step, and keeps the new list
 * for the next merge. An id joins a slot index to a generation, so an id held after Destroy no
 * longer resolves even when its slot is reused.
 */
#include "platform/physics_overlap2d.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/log.h"

namespace zd {

namespace {

float Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// Positive when b lies counter-clockwise of a: (1, 0) against (0, 1) gives 1.
float Cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
bool Finite2(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A zero radius is accepted and acts as a point; NaN and infinity are refused, since they would
// spoil the bounds and every later comparison.
bool ValidShape(const Shape2D& s) {
  if (s.type == Shape2DType::Circle) {
    return Finite2(s.centre) && std::isfinite(s.radius) && s.radius >= 0;
  }
  int n = s.pointCount;
  if (n < 3 || n > kMaxPolygonPoints) return false;
  for (int i = 0; i < n; ++i) {
    if (!Finite2(s.points[i])) return false;
  }
  // Convex and simple: every point lies on the same side of every edge (n is tiny).
  int sign = 0;
  for (int i = 0; i < n; ++i) {
    Vec2 p = s.points[i], e = s.points[(i + 1) % n] - p;
    for (int k = 0; k < n; ++k) {
      // The edge's own end points give zero and are skipped. For the square (0,0), (1,0), (1,1),
      // (0,1) the other two points give +1 on the first edge.
      float side = Cross2(e, s.points[k] - p);
      if (side == 0) continue;
      int ks = side > 0 ? 1 : -1;
      // The sign carries over from edge to edge, so either winding passes but a turn in the
      // opposite direction does not.
      if (sign != 0 && ks != sign) return false;
      sign = ks;
    }
  }
  return sign != 0;  // zero: all points on one line
}

bool ValidPose(const Pose2D& p) {
  return Finite2(p.position) && std::isfinite(p.rotation) && Finite2(p.scale);
}

// Projection interval of a polygon on an axis.
void Project(const Shape2D& poly, Vec2 axis, float* lo, float* hi) {
  *lo = *hi = Dot2(poly.points[0], axis);
  for (int i = 1; i < poly.pointCount; ++i) {
    float d = Dot2(poly.points[i], axis);
    *lo = std::min(*lo, d);
    *hi = std::max(*hi, d);
  }
}

// True when a normal of one of `edges`' sides shows a gap. The axis is not normalised because both
// intervals scale alike. The comparison is strict: squares that only share a side project to
// intervals with a common end and are not separated.
bool SeparatedOnEdgesOf(const Shape2D& edges, const Shape2D& other) {
  for (int i = 0; i < edges.pointCount; ++i) {
    Vec2 e = edges.points[(i + 1) % edges.pointCount] - edges.points[i];
    Vec2 axis{-e.y, e.x};
    float aLo, aHi, bLo, bHi;
    Project(edges, axis, &aLo, &aHi);
    Project(other, axis, &bLo, &bHi);
    if (aHi < bLo || bHi < aLo) return true;
  }
  return false;
}

float SqDistPointSegment2(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a, ap = p - a;
  float len = Dot2(ab, ab);
  // Clamping keeps the nearest point on the segment. Repeated neighbouring points pass ValidShape
  // and give a zero length here, which must not be divided by.
  float t = len > 0 ? std::clamp(Dot2(ap, ab) / len, 0.0f, 1.0f) : 0.0f;
  Vec2 d = p - (a + ab * t);
  return Dot2(d, d);
}

// The centre is inside when all its non-zero edge signs agree; otherwise the nearest edge must be
// within the radius. A circle at (2, 0.5) with radius 1 just touches the square from (0,0) to
// (1,1).
bool CirclePolygon(const Shape2D& c, const Shape2D& poly) {
  int n = poly.pointCount;
  bool inside = true;
  int sign = 0;
  float best = std::numeric_limits<float>::infinity();
  for (int i = 0; i < n; ++i) {
    Vec2 a = poly.points[i], b = poly.points[(i + 1) % n];
    float side = Cross2(b - a, c.centre - a);
    int s = side > 0 ? 1 : (side < 0 ? -1 : 0);
    if (s != 0) {
      if (sign != 0 && s != sign) inside = false;
      sign = s;
    }
    best = std::min(best, SqDistPointSegment2(c.centre, a, b));
  }
  return inside || best <= c.radius * c.radius;
}

}  // namespace

// [SECTION] Shapes

Shape2D Shape2D::Circle(Vec2 centre, float radius) {
  Shape2D s;
  s.type = Shape2DType::Circle;
  s.centre = centre;
  s.radius = radius;
  return s;
}

Shape2D Shape2D::Rect(Vec2 centre, Vec2 size) {
  // Negative sizes are mirrored rather than refused. A zero width or height puts all corners on
  // one line, so Create rejects it.
  Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
  Vec2 pts[4] = {centre + Vec2{-h.x, -h.y}, centre + Vec2{h.x, -h.y}, centre + Vec2{h.x, h.y},
                 centre + Vec2{-h.x, h.y}};
  return Polygon(pts);
}

Shape2D Shape2D::Polygon(std::span<const Vec2> points) {
  Shape2D s;
  // Set before the count check: a default shape is a circle of radius 0, which ValidShape would
  // accept.
  s.type = Shape2DType::Polygon;
  if (points.size() < 3 || points.size() > size_t(kMaxPolygonPoints)) return s;
  s.pointCount = int(points.size());
  std::copy(points.begin(), points.end(), s.points);
  return s;
}

bool Shapes2DOverlap(const Shape2D& a, const Shape2D& b) {
  if (a.type == Shape2DType::Circle && b.type == Shape2DType::Circle) {
    Vec2 d = a.centre - b.centre;
    float r = a.radius + b.radius;
    return Dot2(d, d) <= r * r;
  }
  if (a.type == Shape2DType::Circle) return CirclePolygon(a, b);
  if (b.type == Shape2DType::Circle) return CirclePolygon(b, a);
  // Both calls are needed, as the separating direction may be a normal of either polygon.
  return !SeparatedOnEdgesOf(a, b) && !SeparatedOnEdgesOf(b, a);
}

// [SECTION] Set

Overlap2D::Overlap2D() : entries_(1) {}

// The pointer goes into entries_, so it must not be kept across a Create, which may grow the
// vector.
Overlap2D::Entry* Overlap2D::Find(Overlap2DId id) {
  if (id.index == 0 || id.index >= entries_.size()) return nullptr;
  Entry& e = entries_[id.index];
  return e.alive && e.generation == id.generation ? &e : nullptr;
}

const Overlap2D::Entry* Overlap2D::Find(Overlap2DId id) const {
  return const_cast<Overlap2D*>(this)->Find(id);
}

bool Overlap2D::IsValid(Overlap2DId id) const { return Find(id) != nullptr; }

void Overlap2D::Refresh(Entry& e) {
  const Pose2D& p = e.pose;
  float rad = p.rotation * kDeg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  auto place = [&](Vec2 local) {
    // Scale comes before rotation: local (1, 0) with scale (2, 1), rotation 90 and position (10,
    // 0) lands on (10, 2).
    Vec2 s{local.x * p.scale.x, local.y * p.scale.y};
    return Vec2{p.position.x + cs * s.x - sn * s.y, p.position.y + sn * s.x + cs * s.y};
  };
  e.world = e.shape;
  if (e.shape.type == Shape2DType::Circle) {
    e.world.centre = place(e.shape.centre);
    e.world.radius = e.shape.radius * std::max(std::fabs(p.scale.x), std::fabs(p.scale.y));
    e.boundsMin = e.world.centre - Vec2{e.world.radius, e.world.radius};
    e.boundsMax = e.world.centre + Vec2{e.world.radius, e.world.radius};
    return;
  }
  e.boundsMin = e.boundsMax = e.world.points[0] = place(e.shape.points[0]);
  for (int i = 1; i < e.shape.pointCount; ++i) {
    Vec2 w = e.world.points[i] = place(e.shape.points[i]);
    e.boundsMin = {std::min(e.boundsMin.x, w.x), std::min(e.boundsMin.y, w.y)};
    e.boundsMax = {std::max(e.boundsMax.x, w.x), std::max(e.boundsMax.y, w.y)};
  }
}

Overlap2DId Overlap2D::Create(const Shape2D& shape, const Pose2D& pose, uint64_t userData) {
  if (!ValidShape(shape) || !ValidPose(pose)) {
    Log::Error("Overlap2D::Create: invalid shape or pose");
    return {};
  }
  uint32_t slot;
  // A reused slot keeps the generation that Destroy raised, which sets the new id apart from the
  // old ones.
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = uint32_t(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  e.alive = true;
  // Reset here because the slot's previous owner may have been disabled.
  e.enabled = true;
  e.shape = shape;
  e.pose = pose;
  e.userData = userData;
  Refresh(e);
  ++count_;
  return {slot, e.generation};
}

bool Overlap2D::Destroy(Overlap2DId id) {
  Entry* e = Find(id);
  if (!e) {
    Log::Error("Overlap2D::Destroy: no such shape");
    return false;
  }
  // No event is sent from here. The pair remains in pairs_, and the next Step finds it gone and
  // reports the End.
  e->alive = false;
  --count_;
  // At the last generation the slot is left off the free list, since wrapping round would let old
  // ids match again.
  if (e->generation == std::numeric_limits<uint32_t>::max()) return true;  // retired
  ++e->generation;
  freeSlots_.push_back(id.index);
  return true;
}

bool Overlap2D::SetPose(Overlap2DId id, const Pose2D& pose) {
  Entry* e = Find(id);
  if (!e || !ValidPose(pose)) {
    Log::Error("Overlap2D::SetPose: no such shape or bad pose");
    return false;
  }
  e->pose = pose;
  Refresh(*e);
  return true;
}

bool Overlap2D::SetShape(Overlap2DId id, const Shape2D& shape) {
  Entry* e = Find(id);
  if (!e || !ValidShape(shape)) {
    Log::Error("Overlap2D::SetShape: no such shape or invalid shape");
    return false;
  }
  e->shape = shape;
  Refresh(*e);
  return true;
}

bool Overlap2D::SetEnabled(Overlap2DId id, bool enabled) {
  Entry* e = Find(id);
  if (!e) {
    Log::Error("Overlap2D::SetEnabled: no such shape");
    return false;
  }
  // The world form needs no refresh, because SetPose and SetShape keep it current while the shape
  // is disabled.
  e->enabled = enabled;
  return true;
}

Pose2D Overlap2D::Pose(Overlap2DId id) const {
  const Entry* e = Find(id);
  return e ? e->pose : Pose2D{};
}

bool Overlap2D::IsEnabled(Overlap2DId id) const {
  const Entry* e = Find(id);
  return e && e->enabled;
}

uint64_t Overlap2D::UserData(Overlap2DId id) const {
  const Entry* e = Find(id);
  return e ? e->userData : 0;
}

bool Overlap2D::Overlaps(Overlap2DId a, Overlap2DId b) const {
  const Entry* ea = Find(a);
  const Entry* eb = Find(b);
  return ea && eb && ea != eb && Shapes2DOverlap(ea->world, eb->world);
}

// Ids and user data come from the stored pair, not from the entries, so an End can still name a
// shape that has been destroyed.
void Overlap2D::Push(const Pair& p, Overlap2DPhase phase) {
  events_.push_back({{uint32_t(p.key >> 32), p.genA},
                     {uint32_t(p.key), p.genB},
                     p.userDataA,
                     p.userDataB,
                     phase});
}

void Overlap2D::Step() {
  events_.clear();
  nextPairs_.clear();
  // Pairs come out in key order, so they merge straight with last step's list.
  for (uint32_t i = 1; i < entries_.size(); ++i) {
    const Entry& a = entries_[i];
    if (!a.alive || !a.enabled) continue;
    for (uint32_t j = i + 1; j < entries_.size(); ++j) {
      const Entry& b = entries_[j];
      if (!b.alive || !b.enabled) continue;
      if (a.boundsMax.x < b.boundsMin.x || b.boundsMax.x < a.boundsMin.x ||
          a.boundsMax.y < b.boundsMin.y || b.boundsMax.y < a.boundsMin.y) {
        continue;
      }
      if (!Shapes2DOverlap(a.world, b.world)) continue;
      // The lower slot fills the high half of the key, so the loop order is ascending key order.
      // The merge below depends on that.
      nextPairs_.push_back(
          {(uint64_t(i) << 32) | j, a.generation, b.generation, a.userData, b.userData});
    }
  }
  size_t i = 0, j = 0;
  // With old pairs 1-2 and 1-3 and new pairs 1-3 and 2-4, this sends End for 1-2, nothing for 1-3
  // and Begin for 2-4.
  while (i < pairs_.size() || j < nextPairs_.size()) {
    if (j == nextPairs_.size() || (i < pairs_.size() && pairs_[i].key < nextPairs_[j].key)) {
      Push(pairs_[i++], Overlap2DPhase::End);
      continue;
    }
    const Pair& now = nextPairs_[j++];
    if (i < pairs_.size() && pairs_[i].key == now.key) {
      const Pair& was = pairs_[i++];
      // Equal generations mean the same two shapes still overlap. Otherwise a slot was reused
      // between steps, and the old pair must end before the new one begins.
      if (was.genA == now.genA && was.genB == now.genB) continue;
      Push(was, Overlap2DPhase::End);
    }
    Push(now, Overlap2DPhase::Begin);
  }
  pairs_.swap(nextPairs_);
}

}  // namespace zd
