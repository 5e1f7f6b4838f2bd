/*
 * Checks the shape geometry on its own, with no physics world: overlap of two shapes, bounds under
 * scale and rotation, ray hits, and distances between segments. A table row holds shapes as a
 * definition plus a pose, and the test turns them into world shapes just before calling the
 * function under test. Most rows come in pairs a hundredth of a unit either side of contact, so a
 * small error in a formula flips a result.
 */
#include "platform/physics_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zd {
namespace {

constexpr float kHalfDiag = 0.70710678f;  // half the diagonal of a unit square

// A shape with its pose, kept in local form so that the tests also exercise the conversion to
// world space. Scale defaults to 1 and is given in the rows that are about scaling.
struct Placed {
  ShapeDef def;
  Vec3 pos;
  Quat rot;
  Vec3 scale{1, 1, 1};
  WorldShape World() const { return MakeWorldShape(def, pos, rot, scale); }
};

// Sides of 1 centred on `pos`, so an unturned box reaches 0.5 along each axis.
Placed UnitBox(Vec3 pos = {}, Quat rot = {}) { return {ShapeDef::Box({}, {1, 1, 1}), pos, rot}; }
Placed Ball(Vec3 pos, float r) { return {ShapeDef::Sphere({}, r), pos, {}}; }
// Capsule whose segment half length is `half`.
Placed Pill(Vec3 pos, float r, float half, int axis, Quat rot = {}) {
  // The height given to a capsule includes both caps, hence 2 * (half + r): a radius of 0.25 and a
  // half length of 0.75 make a height of 2. `axis` counts X, Y, Z from 0.
  return {ShapeDef::Capsule({}, r, 2 * (half + r), axis), pos, rot};
}

struct OverlapCase {
  const char* name;
  Placed a, b;
  bool overlap;
};

// Edge-on-edge: a box turned 45 degrees about Z offers an edge along Z; one turned about Y
// offers an edge along Y. Crossed, only an edge cross-product axis can separate them.
Placed CrossedEdgeBox(float x) { return UnitBox({x, 0, 0}, Quat::AngleAxis(45, {0, 1, 0})); }

// A capsule lying across the box edge at x = y = 0.5, perpendicular to it and to the
// edge's outward diagonal, `gap` away from it (negative: overlapping).
Placed CapsuleAcrossEdge(float gap) {
  float r = 0.25f;
  Vec3 out = Vec3{1, 1, 0}.Normalized();
  return Pill(Vec3{0.5f, 0.5f, 0} + out * (r + gap), r, 1.0f, 0, Quat::AngleAxis(-45, {0, 0, 1}));
}

// Contact without depth counts as overlap, as in BoxesTouchingFaces. Corner rows measure along the
// diagonal: a ball at 0.78 is 0.28 * 1.732 = 0.485 from the box corner and touches with radius
// 0.5, while at 0.8 it is 0.52 away. Capsules end to end reach 1.25 each, so they part at 2.5. The
// scaled sphere grows by its largest factor, 0.5 * 3 = 1.5, and with the other ball's 0.5 spans 2,
// more than the 1.9 between centres.
const OverlapCase kOverlapCases[] = {
    // Box - box
    {"BoxesApart", UnitBox(), UnitBox({1.01f, 0, 0}), false},
    {"BoxesOverlapping", UnitBox(), UnitBox({0.9f, 0.2f, -0.3f}), true},
    {"BoxesTouchingFaces", UnitBox(), UnitBox({1, 0, 0}), true},
    {"BoxCornerIntoFace", UnitBox(),
     UnitBox({0.5f + kHalfDiag - 0.01f, 0, 0}, Quat::AngleAxis(45, {0, 1, 0})), true},
    {"BoxCornerNearMissFace", UnitBox(),
     UnitBox({0.5f + kHalfDiag + 0.01f, 0, 0}, Quat::AngleAxis(45, {0, 1, 0})), false},
    {"BoxEdgesCrossing", UnitBox({}, Quat::AngleAxis(45, {0, 0, 1})),
     CrossedEdgeBox(2 * kHalfDiag - 0.01f), true},
    {"BoxEdgesNearMiss", UnitBox({}, Quat::AngleAxis(45, {0, 0, 1})),
     CrossedEdgeBox(2 * kHalfDiag + 0.01f), false},
    {"BoxInsideBox",
     {ShapeDef::Box({}, {4, 4, 4}), {}, Quat::Euler(10, 20, 30)},
     UnitBox({0.3f, 0, 0}),
     true},
    // Sphere - box
    {"SphereTouchingBoxFace", UnitBox(), Ball({1, 0, 0}, 0.5f), true},
    {"SphereNearMissBoxFace", UnitBox(), Ball({1.01f, 0, 0}, 0.5f), false},
    {"SphereNearBoxCorner", UnitBox(), Ball({0.78f, 0.78f, 0.78f}, 0.5f), true},
    {"SphereMissesBoxCorner", UnitBox(), Ball({0.8f, 0.8f, 0.8f}, 0.5f), false},
    {"SphereInsideBox", {ShapeDef::Box({}, {3, 3, 3}), {}, {}}, Ball({0.2f, 0, 0}, 0.1f), true},
    {"SphereAtRotatedBoxCorner", UnitBox({}, Quat::AngleAxis(45, {0, 1, 0})),
     Ball({kHalfDiag + 0.49f, 0, 0}, 0.5f), true},
    {"SphereMissesRotatedBoxCorner", UnitBox({}, Quat::AngleAxis(45, {0, 1, 0})),
     Ball({kHalfDiag + 0.51f, 0, 0}, 0.5f), false},
    // Capsule - box
    {"CapsuleTouchingBoxSide", UnitBox(), Pill({0.75f, 0, 0}, 0.25f, 0.75f, 1), true},
    {"CapsuleNearMissBoxSide", UnitBox(), Pill({0.76f, 0, 0}, 0.25f, 0.75f, 1), false},
    {"CapsuleLyingOnBox", UnitBox(), Pill({0, 0.74f, 0}, 0.25f, 2, 2), true},
    {"CapsuleAboveBox", UnitBox(), Pill({0, 0.76f, 0}, 0.25f, 2, 2), false},
    {"CapsuleAcrossBoxEdge", UnitBox(), CapsuleAcrossEdge(-0.01f), true},
    {"CapsuleNearMissBoxEdge", UnitBox(), CapsuleAcrossEdge(0.01f), false},
    {"CapsuleThroughBox", UnitBox(), Pill({0, 0, 0}, 0.1f, 5, 0, Quat::Euler(30, 40, 0)), true},
    {"CapsuleCapOnBoxCorner", UnitBox(), Pill({0.5f, 0.5f + 0.2f + 0.09f, 0.5f}, 0.1f, 0.2f, 1),
     true},
    {"CapsuleCapAboveBoxCorner", UnitBox(), Pill({0.5f, 0.5f + 0.2f + 0.11f, 0.5f}, 0.1f, 0.2f, 1),
     false},
    // Capsule - sphere
    {"CapsuleSideTouchingSphere", Pill({}, 0.25f, 0.75f, 1), Ball({0.75f, 0.5f, 0}, 0.5f), true},
    {"CapsuleSideNearMissSphere", Pill({}, 0.25f, 0.75f, 1), Ball({0.76f, 0.5f, 0}, 0.5f), false},
    {"CapsuleCapTouchingSphere", Pill({}, 0.25f, 0.75f, 1), Ball({0, 1.49f, 0}, 0.5f), true},
    {"CapsuleCapNearMissSphere", Pill({}, 0.25f, 0.75f, 1), Ball({0, 1.51f, 0}, 0.5f), false},
    // Capsule - capsule
    {"CapsulesCrossedTouching", Pill({}, 0.25f, 1, 1), Pill({0.49f, 0, 0}, 0.25f, 1, 2), true},
    {"CapsulesCrossedNearMiss", Pill({}, 0.25f, 1, 1), Pill({0.51f, 0, 0}, 0.25f, 1, 2), false},
    {"CapsulesParallelTouching", Pill({}, 0.25f, 1, 1), Pill({0.49f, 0.5f, 0}, 0.25f, 1, 1), true},
    {"CapsulesParallelNearMiss", Pill({}, 0.25f, 1, 1), Pill({0.51f, 0.5f, 0}, 0.25f, 1, 1), false},
    {"CapsulesEndToEnd", Pill({}, 0.25f, 1, 1), Pill({0, 2.49f, 0}, 0.25f, 1, 1), true},
    {"CapsulesEndToEndApart", Pill({}, 0.25f, 1, 1), Pill({0, 2.51f, 0}, 0.25f, 1, 1), false},
    // Sphere - sphere
    {"SpheresTouching", Ball({}, 0.5f), Ball({1, 0, 0}, 0.5f), true},
    {"SpheresNearMiss", Ball({}, 0.5f), Ball({1.01f, 0, 0}, 0.5f), false},
    {"SphereScaledByLargestAxis",
     {ShapeDef::Sphere({}, 0.5f), {}, {}, {1, 3, -2}},
     Ball({1.9f, 0, 0}, 0.5f),
     true},
};

class ShapeOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlapTest, MatchesExpectedBothWays) {
  const OverlapCase& c = GetParam();
  WorldShape a = c.a.World(), b = c.b.World();
  // Each kind of shape pair is asked in both orders, so the answer may not depend on which shape
  // comes first.
  EXPECT_EQ(ShapesOverlap(a, b), c.overlap);
  EXPECT_EQ(ShapesOverlap(b, a), c.overlap);
  // Overlapping shapes always have overlapping bounds (the broadphase relies on it).
  if (c.overlap) {
    EXPECT_TRUE(ShapeBounds(a).Overlaps(ShapeBounds(b)));
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, ShapeOverlapTest, ::testing::ValuesIn(kOverlapCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BoundsCase {
  const char* name;
  Placed shape;
  Vec3 min, max;
};

// Scale multiplies the centre offset and the size, and signs do not matter for size: the first box
// has its centre at 10 + 1 * 2 = 12 and a half width of 0.5 * 2 = 1, so X runs from 11 to 13. The
// offset is scaled before it is rotated: in the second row (1, 0, 0) becomes (2, 0, 0) and then
// (0, 0, -2). A capsule's height follows its own axis, 2 * 3 = 6, and its radius the larger of the
// other two, 0.5 * 2 = 1.
const BoundsCase kBoundsCases[] = {
    {"BoxScaledPerAxis",
     {ShapeDef::Box({1, 0, 0}, {1, 2, 3}), {10, 0, 0}, {}, {2, 1, -1}},
     {11, -1, -1.5f},
     {13, 1, 1.5f}},
    {"BoxCentreRotatesWithBody",
     {ShapeDef::Box({1, 0, 0}, {1, 1, 1}), {}, Quat::AngleAxis(90, {0, 1, 0}), {2, 1, 1}},
     {-0.5f, -0.5f, -3},
     {0.5f, 0.5f, -1}},
    {"SphereRadiusByLargestScale",
     {ShapeDef::Sphere({0, 1, 0}, 0.5f), {}, {}, {1, 2, -4}},
     {-2, 0, -2},
     {2, 4, 2}},
    {"CapsuleHeightByAxisScale",
     {ShapeDef::Capsule({}, 0.5f, 2, 1), {}, {}, {1, 3, 1}},
     {-0.5f, -3, -0.5f},
     {0.5f, 3, 0.5f}},
    {"CapsuleRadiusByOtherAxes",
     {ShapeDef::Capsule({}, 0.5f, 4, 2), {}, {}, {1, 2, 1}},
     {-1, -1, -2},
     {1, 1, 2}},
    {"CapsuleShorterThanItsDiameterIsASphere",
     {ShapeDef::Capsule({}, 1, 1, 0), {}, {}},
     {-1, -1, -1},
     {1, 1, 1}},
};

class ShapeBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ShapeBoundsTest, ScaleAppliesLikeAGameEngine) {
  const BoundsCase& c = GetParam();
  Aabb b = ShapeBounds(c.shape.World());
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.min[i], c.min[i], 1e-4f) << "axis " << i;
    EXPECT_NEAR(b.max[i], c.max[i], 1e-4f) << "axis " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Scale, ShapeBoundsTest, ::testing::ValuesIn(kBoundsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// `dir` must have length 1 for `distance` to be in world units. With `hit` false, the distance and
// normal are placeholders and are not compared.
struct RayCase {
  const char* name;
  Placed shape;
  Vec3 origin, dir;
  float maxDistance;
  bool hit;
  float distance;
  Vec3 normal;
};

// A ray that starts inside a shape misses it, as the three StartInside rows state. For the turned
// box, the ray at z = 0.1 meets the face 0.1 behind the leading edge, at x = -(kHalfDiag - 0.1),
// hence 5.1 - kHalfDiag. For the cap hit off its axis, the cap centre is at y = 1 and the surface
// lies sqrt(0.25 - 0.09) = 0.4 above it, so the ray from y = 10 travels 9 - 0.4 = 8.6.
const RayCase kRayCases[] = {
    {"BoxFront", UnitBox(), {-5, 0, 0}, {1, 0, 0}, 100, true, 4.5f, {-1, 0, 0}},
    {"BoxTopAtAngle",
     UnitBox(),
     {0, 5, -4.5f},
     Vec3{0, -1, 1}.Normalized(),
     100,
     true,
     4.5f * 1.41421356f,
     {0, 1, 0}},
    {"RotatedBoxFace",
     UnitBox({}, Quat::AngleAxis(45, {0, 1, 0})),
     {-5, 0, 0.1f},
     {1, 0, 0},
     100,
     true,
     5.1f - kHalfDiag,
     Vec3{-1, 0, 1}.Normalized()},
    {"BoxMissedBeside", UnitBox(), {-5, 0.6f, 0}, {1, 0, 0}, 100, false, 0, {}},
    {"BoxBeyondMaxDistance", UnitBox(), {-5, 0, 0}, {1, 0, 0}, 4.4f, false, 0, {}},
    {"BoxBehindOrigin", UnitBox(), {5, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
    {"StartInsideBoxMisses", UnitBox(), {0.1f, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
    {"SphereFront", Ball({0, 0, 10}, 2), {0, 0, 0}, {0, 0, 1}, 100, true, 8, {0, 0, -1}},
    {"SphereGrazed", Ball({0, 0, 10}, 2), {0, 2.01f, 0}, {0, 0, 1}, 100, false, 0, {}},
    {"StartInsideSphereMisses", Ball({}, 2), {0.5f, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
    {"CapsuleSide", Pill({}, 0.5f, 1, 1), {-5, 0.5f, 0}, {1, 0, 0}, 100, true, 4.5f, {-1, 0, 0}},
    {"CapsuleCap", Pill({}, 0.5f, 1, 1), {0, 10, 0}, {0, -1, 0}, 100, true, 8.5f, {0, 1, 0}},
    {"CapsuleCapOffAxis",
     Pill({}, 0.5f, 1, 1),
     {0.3f, 10, 0},
     {0, -1, 0},
     100,
     true,
     9 - 0.4f,
     Vec3{0.3f, 0.4f, 0} / 0.5f},
    {"CapsuleMissedByEndlessRay",
     Pill({}, 0.5f, 1, 1),
     {5, 0, 0},
     {0, 0, 1},
     INFINITY,
     false,
     0,
     {}},
    {"CapsuleAlongAxisMissesBeside",
     Pill({}, 0.5f, 1, 1),
     {0.51f, 10, 0},
     {0, -1, 0},
     100,
     false,
     0,
     {}},
    {"StartInsideCapsuleMisses", Pill({}, 0.5f, 1, 1), {0, 0.9f, 0}, {0, 1, 0}, 100, false, 0, {}},
};

class ShapeRayTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(ShapeRayTest, HitDistanceAndNormal) {
  const RayCase& c = GetParam();
  ShapeRayHit hit;
  bool got = RaycastShape(c.shape.World(), c.origin, c.dir, c.maxDistance, &hit);
  ASSERT_EQ(got, c.hit);
  // A miss leaves nothing to compare: the hit record is meaningful only after a true result.
  if (!got) return;
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
  EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
  EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rays, ShapeRayTest, ::testing::ValuesIn(kRayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// These functions return squared distances, so a gap of 2 is expected as 4. Parallel segments and
// segments of zero length are the inputs where the usual closest-point formula would divide by
// zero.
TEST(ShapeDistanceTest, SegmentSegmentHandlesParallelAndDegenerateSegments) {
  // Parallel, overlapping in extent: the gap between the lines.
  EXPECT_NEAR(SqDistSegmentSegment({0, 0, 0}, {0, 2, 0}, {1, 1, 0}, {1, 3, 0}), 1.0f, 1e-6f);
  // Parallel, end to end: endpoint distance.
  EXPECT_NEAR(SqDistSegmentSegment({0, 0, 0}, {0, 1, 0}, {0, 3, 0}, {0, 5, 0}), 4.0f, 1e-6f);
  // Crossed at a distance along Z.
  EXPECT_NEAR(SqDistSegmentSegment({-1, 0, 0}, {1, 0, 0}, {0, -1, 2}, {0, 1, 2}), 4.0f, 1e-6f);
  // Points.
  EXPECT_NEAR(SqDistSegmentSegment({0, 0, 0}, {0, 0, 0}, {3, 4, 0}, {3, 4, 0}), 25.0f, 1e-5f);
  // One point against a real segment: the nearest point is the segment's middle, (1, 0, 0).
  EXPECT_NEAR(SqDistSegmentSegment({0, 0, 0}, {0, 0, 0}, {1, -1, 0}, {1, 1, 0}), 1.0f, 1e-6f);
  // The point lies past the segment's end, so the distance is to the end (0, 2, 0): 2 across and 3
  // up, 4 + 9.
  EXPECT_NEAR(SqDistPointSegment({2, 5, 0}, {0, 0, 0}, {0, 2, 0}), 4 + 9, 1e-5f);
}

}  // namespace
}  // namespace zd
