// The arc preview: dashes along the arc, the bullseye where it meets something, and the
// test capsule the Space key sends along it.
#include "combat/parabola.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui/poly_line.h"

namespace game {
namespace {

// Builds a small scene around one arc preview, runs frames by hand and reads back its dashes,
// bullseye and hit time. Build must come first in a test, since it creates the preview and runs
// its first frame. The optional wall decides whether the arc meets anything. The Pointer flag is
// static, so it is shared by all previews and not tied to the one under test.
class ParabolaTest : public ::testing::Test {
 protected:
  zd::Engine engine;
  // Owned by the scene and valid as long as the engine; null until Build has run.
  parabola* arc = nullptr;

  void Build(int segments, bool wall) {
    engine.Build([&](zd::Scene& s) {
      zd::GameObject* player = s.CreateObject("player");
      player->transform.localPosition = {0, 1, 0};
      s.CreateObject("Arc", &player->transform);
      zd::GameObject* target = s.CreateObject("Target");
      if (wall) {
        zd::GameObject* w = s.CreateObject("wall");
        w->transform.localPosition = {0, 0, 6};
        // One unit deep and centred on z = 6, so the face towards the launch point lies at z =
        // 5.5, the depth where the bullseye is expected.
        w->AddComponent<zd::BoxCollider>()->size = {10, 10, 1};
      }
      zd::GameObject* g = s.CreateObject("preview");
      g->transform.localPosition = {0, 1, 0};
      arc = g->AddComponent<parabola>();
      arc->player = player;
      arc->segmentCount = segments;
      arc->startVelocity = 5;
      arc->segmentBreak = 0.02f;
      arc->IsUseGravity = true;
      (void)target;
      return g;
    });
    engine.Frame(1.0 / 60);
  }
  int Shown() const {
    int n = 0;
    for (const auto& s : arc->segments)
      if (s && s->activeSelf()) ++n;
    return n;
  }
};

TEST_F(ParabolaTest, WithoutAHitEverySegmentIsDrawn) {
  Build(40, false);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(arc->segments.size(), 40u);
  EXPECT_EQ(Shown(), 40);
  EXPECT_FALSE(parabola::Pointer);
  EXPECT_EQ(arc->hitTime, parabola::kNoHit);
  EXPECT_FALSE(arc->Bullseye->activeSelf());
  // The first dash starts at the launch point and follows the arc.
  EXPECT_EQ(arc->segments[0]->transform.parent()->gameObject().name, "Arc");
}

TEST_F(ParabolaTest, WithNoSegmentsNothingIsDrawnAndTheHitTestFindsNothing) {
  // The wall is there on purpose: without segments there is no path to test, so even an obstacle
  // gives no hit.
  Build(0, true);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(arc->segments.empty());
  EXPECT_EQ(arc->HitTest(), parabola::kNoHit);
}

TEST_F(ParabolaTest, AHitPlacesTheBullseyeAndHidesTheDashesBeyondIt) {
  Build(40, true);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(parabola::Pointer);
  ASSERT_TRUE(arc->Bullseye);
  EXPECT_TRUE(arc->Bullseye->activeSelf());
  EXPECT_NEAR(arc->Bullseye->transform.position().z, 5.5f, 1e-3f);
  EXPECT_GT(arc->hitTime, 1.0f);  // 5.5 units at 5 a second, a little more along the arc
  EXPECT_LT(arc->hitTime, 1.2f);
  // The dashes are hidden, not removed, so some but not all of the 40 must remain active.
  EXPECT_GT(Shown(), 0);
  EXPECT_LT(Shown(), 40);
  // No dash starts beyond the hit point.
  for (const auto& s : arc->segments)
    if (s->activeSelf()) {
      EXPECT_LT(s->GetComponent<zd::PolyLine>()->GetPosition(0).z, 5.5f);
    }
}

TEST_F(ParabolaTest, SpaceSendsTheTestCapsuleAlongTheArc) {
  Build(40, true);
  engine.input.FeedKey(zd::Key::Space, true);
  engine.Frame(1.0 / 60);
  // Released after a single frame, so the capsule has to keep moving without the key being held.
  engine.input.FeedKey(zd::Key::Space, false);
  for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
  ASSERT_TRUE(arc->bullet);
  EXPECT_TRUE(arc->IsMove);
  const zd::Vec3 start = arc->bullet->transform.position();
  for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
  // Thirty frames are half a second; at 5 units a second that is about 2.5 units of travel, so one
  // unit leaves room for the curve.
  EXPECT_GT(arc->bullet->transform.position().z, start.z + 1);
}

}  // namespace
}  // namespace game
