/*
 * Checks a 2D overlap set at two levels: whether a single pair of posed shapes overlaps, and which
 * Begin and End events a set reports as its shapes turn, switch off, are destroyed or reuse a
 * slot. The pair cases are rows of a table run through one parameterised test. The event tests
 * repeat a cycle of change, Step, then read Events, since a change shows up in the events only
 * after the next Step. Events are compared as text built from userData, so the shapes in those
 * tests carry distinct numbers.
 */
#include "platform/physics_overlap2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/log.h"

namespace zd {
namespace {

struct Placed2D {
  Shape2D shape;
  Pose2D pose;
};

struct Overlap2DCase {
  const char* name;
  Placed2D a, b;
  bool overlap;
};

// `size` is the full side, so the default square reaches 1 from `pos` and two of them touch when
// their centres are 2 apart.
Placed2D Square(Vec2 pos, float rotation = 0, float size = 2) {
  return {Shape2D::Rect({}, {size, size}), {pos, rotation, {1, 1}}};
}
Placed2D Disc(Vec2 pos, float r) { return {Shape2D::Circle({}, r), {pos, 0, {1, 1}}}; }
// `pos` is the right-angled corner, not the middle, and the rotation turns about it. At 90 degrees
// the corner (2, 0) goes to (0, 2) and (0, 2) goes to (-2, 0).
Placed2D Triangle(Vec2 pos, float rotation) {
  const Vec2 pts[] = {{0, 0}, {2, 0}, {0, 2}};
  return {Shape2D::Polygon(pts), {pos, rotation, {1, 1}}};
}

// Centre to corner of a square of side 2. Turned 45 degrees, that corner points along X, so it
// meets the upright square at a centre distance of 1 + kDiag.
constexpr float kDiag = 1.41421356f;

const Overlap2DCase kCases[] = {
    {"SquaresOverlapping", Square({0, 0}), Square({1.9f, 0}), true},
    {"SquaresTouching", Square({0, 0}), Square({2, 0}), true},
    {"SquaresApart", Square({0, 0}), Square({2.01f, 0}), false},
    {"TurnedSquareCornerIn", Square({0, 0}), Square({1 + kDiag - 0.01f, 0}, 45), true},
    {"TurnedSquareCornerOut", Square({0, 0}), Square({1 + kDiag + 0.01f, 0}, 45), false},
    {"CirclesTouching", Disc({0, 0}, 1), Disc({0, 2}, 1), true},
    {"CirclesApart", Disc({0, 0}, 1), Disc({0, 2.01f}, 1), false},
    {"CircleOnSquareEdge", Square({0, 0}), Disc({0, 1.99f}, 1), true},
    {"CircleNearSquareCorner", Square({0, 0}), Disc({1.7f, 1.7f}, 1), true},
    {"CircleMissesSquareCorner", Square({0, 0}), Disc({1.72f, 1.72f}, 1), false},
    {"CircleInsideSquare", Square({0, 0}, 0, 10), Disc({1, 1}, 0.5f), true},
    {"TriangleHypotenuseMissed", Triangle({0, 0}, 0), Disc({1.75f, 1.75f}, 0.3f), false},
    {"TriangleHypotenuseTouched", Triangle({0, 0}, 0), Disc({1.2f, 1.2f}, 0.3f), true},
    {"TurnedTriangleAgainstSquare", Triangle({2.9f, 0}, 90), Square({0, 0}), true},  // x 0.9..2.9
    {"ScaledCircleUsesLargestScale",
     {Shape2D::Circle({}, 1), {{0, 0}, 0, {0.5f, -3}}},
     Disc({3.9f, 0}, 1),
     true},
};

class Overlap2DShapeTest : public ::testing::TestWithParam<Overlap2DCase> {};

TEST_P(Overlap2DShapeTest, MatchesExpectedBothWays) {
  const Overlap2DCase& c = GetParam();
  Overlap2D set;
  Overlap2DId a = set.Create(c.a.shape, c.a.pose);
  Overlap2DId b = set.Create(c.b.shape, c.b.pose);
  // A refused shape must stop the test here, or the rows that expect false could pass without
  // comparing anything.
  ASSERT_FALSE(a.IsNone());
  ASSERT_FALSE(b.IsNone());
  EXPECT_EQ(set.Overlaps(a, b), c.overlap);
  EXPECT_EQ(set.Overlaps(b, a), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(Pairs, Overlap2DShapeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> Described(const Overlap2D& set) {
  std::vector<std::string> out;
  for (const Overlap2DEvent& e : set.Events()) {
    out.push_back(std::string(e.phase == Overlap2DPhase::Begin ? "Begin " : "End ") +
                  std::to_string(e.userDataA) + "-" + std::to_string(e.userDataB));
  }
  return out;
}

using Lines = std::vector<std::string>;

// A pointer turning over a ring of segments enters each segment once per pass, leaving
// the previous one as it enters the next.
TEST(Overlap2DSetTest, TurningPointerBeginsAndEndsEachRingSegment) {
  Overlap2D set;
  const int kSegments = 8;
  const float kRing = 300;
  // Segments span 40 of each 45 degrees, leaving gaps of 5. The pointer turns 10 degrees per
  // frame, so it steps across a gap without a frame that touches nothing.
  for (int i = 0; i < kSegments; ++i) {
    // Each segment a wedge-shaped quad centred on angle 45 * i, in canvas coordinates.
    float a0 = (45.0f * i - 20) * kDeg2Rad, a1 = (45.0f * i + 20) * kDeg2Rad;
    const Vec2 pts[] = {{std::cos(a0) * 250, std::sin(a0) * 250},
                        {std::cos(a0) * 350, std::sin(a0) * 350},
                        {std::cos(a1) * 350, std::sin(a1) * 350},
                        {std::cos(a1) * 250, std::sin(a1) * 250}};
    ASSERT_FALSE(set.Create(Shape2D::Polygon(pts), {{540, 960}, 0, {1, 1}}, 10 + i).IsNone());
  }
  // The pointer: a thin bar from the centre out to the ring, turned about the centre.
  Overlap2DId pointer =
      set.Create(Shape2D::Rect({kRing / 2 + 20, 0}, {kRing + 40, 6}), {{540, 960}, 0, {1, 1}}, 1);
  set.Step();
  EXPECT_EQ(Described(set), Lines{"Begin 10-1"});
  Lines all;
  for (int frame = 1; frame <= 36; ++frame) {
    // The pose holds the whole angle since the start, not an increment, so frame 36 stands at -360
    // degrees, over segment 0 again.
    set.SetPose(pointer, {{540, 960}, -10.0f * frame, {1, 1}});
    set.Step();
    for (const std::string& s : Described(set)) all.push_back(s);
  }
  // Clockwise from segment 0: 7, 6, ... 1, then back into 0 after a full turn. Leaving one
  // segment and entering the next happen in the same step, listed by slot.
  Lines expected = {"End 10-1", "Begin 17-1"};
  // Going down the ring, the segment entered has the lower slot, so its Begin is listed before the
  // End of the one left: i = 6 gives "Begin 16-1", then "End 17-1". The crossing from segment 0 to
  // 7 above is the other way round.
  for (int i = kSegments - 2; i >= 1; --i) {
    expected.push_back("Begin " + std::to_string(10 + i) + "-1");
    expected.push_back("End " + std::to_string(11 + i) + "-1");
  }
  expected.push_back("Begin 10-1");
  expected.push_back("End 11-1");
  EXPECT_EQ(all, expected);
}

TEST(Overlap2DSetTest, DisableDestroyAndSlotReuseEndCleanly) {
  Overlap2D set;
  Overlap2DId a = set.Create(Shape2D::Circle({}, 1), {}, 1);
  Overlap2DId b = set.Create(Shape2D::Circle({}, 1), {{1, 0}, 0, {1, 1}}, 2);
  set.Step();
  EXPECT_EQ(Described(set), Lines{"Begin 1-2"});
  set.Step();
  EXPECT_EQ(Described(set), Lines{});  // no stay events
  set.SetEnabled(a, false);
  set.Step();
  EXPECT_EQ(Described(set), Lines{"End 1-2"});
  set.SetEnabled(a, true);
  set.Step();
  EXPECT_EQ(Described(set), Lines{"Begin 1-2"});
  set.Destroy(b);
  // Created before any Step, so the slot changes owner while the set still holds the old contact.
  // The next Step has to end 1-2 and begin 1-3 rather than carry one contact on.
  Overlap2DId c = set.Create(Shape2D::Circle({}, 1), {{0, 1}, 0, {1, 1}}, 3);
  EXPECT_EQ(c.index, b.index);
  set.Step();
  EXPECT_EQ(Described(set), (Lines{"End 1-2", "Begin 1-3"}));
  // The End still carries the id of the destroyed shape, so a listener can tell which one left
  // although the id is no longer valid.
  EXPECT_EQ(set.Events()[0].b, b);
  EXPECT_FALSE(set.IsValid(b));
  set.Destroy(c);
  set.Step();
  EXPECT_EQ(Described(set), Lines{"End 1-3"});
  set.Step();
  EXPECT_EQ(Described(set), Lines{});
}

TEST(Overlap2DSetTest, RejectsNonConvexAndDegeneratePolygons) {
  LogCapture log;
  Overlap2D set;
  // The corner (1, 2) points inwards, which makes the outline non-convex.
  const Vec2 dart[] = {{0, 0}, {4, 2}, {0, 4}, {1, 2}};
  const Vec2 line[] = {{0, 0}, {1, 1}, {2, 2}};
  const Vec2 star[] = {
      {0, 3}, {2, -2}, {-3, 1}, {3, 1}, {-2, -2}};  // turns one way, crosses itself
  EXPECT_TRUE(set.Create(Shape2D::Polygon(dart), {}).IsNone());
  EXPECT_TRUE(set.Create(Shape2D::Polygon(line), {}).IsNone());
  EXPECT_TRUE(set.Create(Shape2D::Polygon(star), {}).IsNone());
  // Two points enclose no area, so the count is refused as well as the arrangement.
  EXPECT_TRUE(set.Create(Shape2D::Polygon(std::span<const Vec2>(line, 2)), {}).IsNone());
  EXPECT_TRUE(set.Create(Shape2D::Circle({}, -1), {}).IsNone());
  EXPECT_EQ(set.Count(), 0u);
  EXPECT_TRUE(log.Contains("invalid shape"));
  // Either winding is fine.
  const Vec2 cw[] = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
  EXPECT_FALSE(set.Create(Shape2D::Polygon(cw), {}).IsNone());
}

}  // namespace
}  // namespace zd
