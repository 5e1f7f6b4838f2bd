// A small set of 2D trigger shapes in canvas coordinates (circles and convex polygons,
// rectangles among them) whose Step reports begin / end per overlapping pair. Meant for a
// handful of UI-space triggers, so every pair is tested.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math.h"

namespace zd {

struct Overlap2DId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool IsNone() const { return index == 0; }
  constexpr bool operator==(const Overlap2DId&) const = default;
};

enum class Shape2DType : uint8_t { Circle, Polygon };

constexpr int kMaxPolygonPoints = 8;

// Local to its owner's pose.
struct Shape2D {
  Shape2DType type = Shape2DType::Circle;
  Vec2 centre;  // circle
  float radius = 0;
  int pointCount = 0;  // polygon, convex, either winding
  Vec2 points[kMaxPolygonPoints];

  static Shape2D Circle(Vec2 centre, float radius);
  static Shape2D Rect(Vec2 centre, Vec2 size);
  // At most kMaxPolygonPoints; fewer than 3 or too many gives an empty polygon, which
  // Create rejects.
  static Shape2D Polygon(std::span<const Vec2> points);
};

// World pose: scale, then rotate counter-clockwise by `rotation` degrees, then translate.
// A circle's radius scales by the larger absolute scale.
struct Pose2D {
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};
};

enum class Overlap2DPhase : uint8_t { Begin, End };

// `a` has the lower slot index.
struct Overlap2DEvent {
  Overlap2DId a, b;
  uint64_t userDataA = 0, userDataB = 0;
  Overlap2DPhase phase = Overlap2DPhase::Begin;
};

class Overlap2D {
 public:
  Overlap2D();

  // Returns none (and logs) for a non-convex or degenerate polygon or non-finite values.
  Overlap2DId Create(const Shape2D& shape, const Pose2D& pose, uint64_t userData = 0);
  // Overlaps of a destroyed shape end at the next step.
  bool Destroy(Overlap2DId id);
  bool IsValid(Overlap2DId id) const;
  size_t Count() const { return count_; }

  bool SetPose(Overlap2DId id, const Pose2D& pose);
  bool SetShape(Overlap2DId id, const Shape2D& shape);
  // A disabled shape overlaps nothing; its overlaps end at the next step.
  bool SetEnabled(Overlap2DId id, bool enabled);
  Pose2D Pose(Overlap2DId id) const;
  bool IsEnabled(Overlap2DId id) const;
  uint64_t UserData(Overlap2DId id) const;

  // Exact test on the current poses, enabled or not; false for a stale id.
  bool Overlaps(Overlap2DId a, Overlap2DId b) const;

  // Events sorted by (lower slot, higher slot); a reused slot's End precedes its Begin.
  void Step();
  std::span<const Overlap2DEvent> Events() const { return events_; }

 private:
  struct Entry {
    uint32_t generation = 1;
    bool alive = false;
    bool enabled = true;
    Shape2D shape;
    Pose2D pose;
    uint64_t userData = 0;
    // World form, refreshed whenever pose or shape change.
    Shape2D world;
    Vec2 boundsMin, boundsMax;
  };
  struct Pair {
    uint64_t key;
    uint32_t genA, genB;
    uint64_t userDataA, userDataB;
  };

  Entry* Find(Overlap2DId id);
  const Entry* Find(Overlap2DId id) const;
  void Refresh(Entry& e);
  void Push(const Pair& p, Overlap2DPhase phase);

  std::vector<Entry> entries_;  // slot 0 unused
  std::vector<uint32_t> freeSlots_;
  size_t count_ = 0;
  std::vector<Pair> pairs_, nextPairs_;
  std::vector<Overlap2DEvent> events_;
};

// Exact overlap of two shapes already in world form (touching counts).
bool Shapes2DOverlap(const Shape2D& a, const Shape2D& b);

}  // namespace zd
