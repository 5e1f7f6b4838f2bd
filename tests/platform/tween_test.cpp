// Tweens over scaled and unscaled time, their loops, kills and completion, and the easings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace zd {
namespace {

// gtest constructs a new fixture for each test, so the engine, its tweens, its clock and its scene
// start fresh and a changed time scale cannot reach the next test.
class Tweens : public ::testing::Test {
 protected:
  // Frames have a fixed length, so a frame count stands for tween time: Step(30) is half a second,
  // the midpoint of a one-second tween. The expected positions below rest on this.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
  GameObject* Make(const char* name) { return engine.scene.CreateObject(name); }

  Engine engine;
};

TEST_F(Tweens, MoveReachesItsEndAndCompletesOnce) {
  GameObject* g = Make("g");
  int completed = 0;
  // The linear ease is what makes the midpoint predictable: after 30 of 60 frames x is 10 * 0.5 =
  // 5.
  engine.tweens.LocalMove(g, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Step(30);
  EXPECT_NEAR(g->transform.localPosition.x, 5, 1e-3);
  EXPECT_EQ(engine.tweens.CountFor(g), 1);
  // One frame more than the remaining 30, because sixty rounded steps of 1/60 may add up to
  // slightly less than a full second.
  Step(31);
  // An exact comparison: the 61st frame must land on the end value and not extrapolate to 10 * 61
  // / 60.
  EXPECT_EQ(g->transform.localPosition, (Vec3{10, 0, 0}));
  EXPECT_EQ(completed, 1);
  Step(30);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(engine.tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, TimeScaleZeroHoldsScaledTweensButNotUnscaledOnes) {
  GameObject* scaled = Make("scaled");
  GameObject* unscaled = Make("unscaled");
  engine.tweens.LocalMove(scaled, {10, 0, 0}, 1).SetEase(Ease::Linear);
  // SetUpdate(true) puts this tween on unscaled time. It is the control that shows frames really
  // ran while the other two stood still.
  engine.tweens.LocalMove(unscaled, {10, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(true);
  float value = 0;
  // The general form of a tween: the getter supplies the start value and the setter receives each
  // new one. The delay of 0.25 s takes 15 frames, after which value climbs from 0 to 4 in 60.
  engine.tweens.To([&] { return value; }, [&](float v) { value = v; }, 4, 1)
      .SetEase(Ease::Linear)
      .SetDelay(0.25f);
  engine.time.timeScale = 0;
  Step(30);
  EXPECT_EQ(scaled->transform.localPosition.x, 0);
  EXPECT_EQ(value, 0);  // the delay is scaled time too
  EXPECT_NEAR(unscaled->transform.localPosition.x, 5, 1e-3);
  engine.time.timeScale = 1;
  // The 15 frames use up the delay and the 30 cover half of the value tween, giving 2. The move
  // has no delay, so it has run all 45 frames: 10 * 45 / 60 = 7.5.
  Step(15 + 30);
  EXPECT_NEAR(scaled->transform.localPosition.x, 7.5f, 1e-3);
  EXPECT_NEAR(value, 2, 4.0 / 60);  // the delay may end a frame late: it counts down in floats
}

// One way of killing a tween that is halfway along. Without completion x stays at 5 and the
// callback is silent; with it x jumps to 10 and the callback runs once.
struct KillCase {
  const char* name;
  bool complete;
  bool byId;
  float expectedX;
  int expectedCallbacks;
};

// Failure messages name the case.
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class TweenKill : public Tweens, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKill, StopsWhereItIsOrJumpsToTheEnd) {
  const KillCase& c = GetParam();
  GameObject* g = Make("g");
  // Runs the same move with no id and another target, so a kill that matches too much shows up as
  // a bystander that fails to arrive.
  GameObject* bystander = Make("bystander");
  int callbacks = 0;
  engine.tweens.LocalMove(g, {10, 0, 0}, 1).SetEase(Ease::Linear).SetId("walk").OnComplete([&] {
    ++callbacks;
  });
  engine.tweens.LocalMove(bystander, {10, 0, 0}, 1).SetEase(Ease::Linear);
  Step(30);
  int killed =
      c.byId ? engine.tweens.KillById("walk", c.complete) : engine.tweens.Kill(g, c.complete);
  EXPECT_EQ(killed, 1);
  // Checked before another frame runs: the jump to the end and the callback have to happen inside
  // the kill call itself.
  EXPECT_NEAR(g->transform.localPosition.x, c.expectedX, 1e-3);
  EXPECT_EQ(callbacks, c.expectedCallbacks);
  EXPECT_EQ(engine.tweens.CountFor(g), 0);
  // Long enough for a surviving tween to finish, so an unchanged x proves the kill was final. The
  // bystander has now had 90 frames and must be at its end.
  Step(60);
  EXPECT_NEAR(g->transform.localPosition.x, c.expectedX, 1e-3);
  EXPECT_EQ(callbacks, c.expectedCallbacks);
  EXPECT_EQ(bystander->transform.localPosition.x, 10);
  EXPECT_EQ(engine.tweens.Kill(g, c.complete), 0);  // nothing left to kill
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Tween, TweenKill,
                         ::testing::Values(KillCase{"ByTarget", false, false, 5, 0},
                                           KillCase{"ByTargetCompleting", true, false, 10, 1},
                                           KillCase{"ById", false, true, 5, 0},
                                           KillCase{"ByIdCompleting", true, true, 10, 1}),
                         [](const ::testing::TestParamInfo<KillCase>& i) {
                           return std::string(i.param.name);
                         });

// A completion callback that starts the next tween of a chain: the kill that completed the
// first must not take the one the callback has just started.
TEST_F(Tweens, KillingWithCompleteKeepsTweensTheCallbackStarts) {
  for (bool byId : {false, true}) {
    SCOPED_TRACE(byId ? "by id" : "by target");
    GameObject* g = Make("g");
    // The follow-up tween shares both the target and the id of the first, so either kind of kill
    // would match it if it looked at tweens added during its own callbacks.
    engine.tweens.LocalMove(g, {10, 0, 0}, 1).SetId("chain").OnComplete([&, g] {
      engine.tweens.Scale(g, {2, 2, 2}, 1).SetEase(Ease::Linear).SetId("chain");
    });
    Step(10);
    if (byId)
      engine.tweens.KillById("chain", true);
    else
      engine.tweens.Kill(g, true);
    EXPECT_EQ(g->transform.localPosition.x, 10);
    // The one left is the scale tween: the move was removed and the new one survived. Its scale is
    // still 1 because no frame has advanced it.
    EXPECT_EQ(engine.tweens.CountFor(g), 1);
    EXPECT_EQ(g->transform.localScale, Vec3::One());
    Step(30);
    EXPECT_NEAR(g->transform.localScale.x, 1.5f, 1e-3);
    // Clears the scale tween, which still has half its time to go, so that the second turn's kill
    // by "chain" finds just its own tween.
    engine.tweens.Kill(g);
  }
}

TEST_F(Tweens, RelativeTweensAddToTheValueAtTheirStart) {
  GameObject* g = Make("g");
  g->transform.localPosition = {1, 0, 0};
  g->transform.localScale = {2, 2, 2};
  // Relative end values are offsets: 1 + 2 gives x = 3, and {2, 2, 2} + {1, 0, -1} gives {3, 2,
  // 1}. The 40 frames below exceed the 30 that half a second needs.
  engine.tweens.LocalMove(g, {2, 0, 0}, 0.5f).SetRelative();
  engine.tweens.Scale(g, {1, 0, -1}, 0.5f).SetRelative();
  Step(40);
  EXPECT_EQ(g->transform.localPosition, (Vec3{3, 0, 0}));
  EXPECT_EQ(g->transform.localScale, (Vec3{3, 2, 1}));

  GameObject* p = Make("p");
  p->transform.localPosition = {0, 10, 0};
  // Keeping the world position leaves g at {3, 0, 0} in the world but about 10 lower in its
  // parent's space. Move works in world space, so the offset must be added to world y, giving 1.
  g->transform.SetParent(&p->transform, true);
  engine.tweens.Move(g, {0, 1, 0}, 0.5f).SetRelative();
  Step(40);
  EXPECT_EQ(g->transform.position(), (Vec3{3, 1, 0}));
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  float atOneAndAHalf;  // x after 1.5 loops
  float atEnd;
};

// Failure messages name the case.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class TweenLoops : public Tweens, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, EndWhereTheLastLoopEnds) {
  const LoopCase& c = GetParam();
  GameObject* g = Make("g");
  int completed = 0;
  engine.tweens.LocalMove(g, {10, 0, 0}, 1)
      .SetEase(Ease::Linear)
      .SetLoops(c.loops, c.type)
      .OnComplete([&] { ++completed; });
  Step(90);
  EXPECT_NEAR(g->transform.localPosition.x, c.atOneAndAHalf, 1e-3);
  EXPECT_EQ(completed, 0);
  // Together with the first 90 frames this is well past the end, 210 frames where two loops need
  // 120, so it also shows that the value rests and the callback is not repeated.
  Step(60 * c.loops);
  EXPECT_NEAR(g->transform.localPosition.x, c.atEnd, 1e-4);
  EXPECT_EQ(completed, 1);
}

// After 1.5 loops a yoyo is halfway back and a restart halfway out again, both at 5, while an
// incremental loop has gone on from 10 to 15. At the end an even yoyo is back at 0 and an odd one
// is at 10.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenLoops,
    ::testing::Values(LoopCase{"YoyoTwice", 2, LoopType::Yoyo, 5, 0},
                      LoopCase{"YoyoThrice", 3, LoopType::Yoyo, 5, 10},
                      LoopCase{"RestartTwice", 2, LoopType::Restart, 5, 10},
                      LoopCase{"IncrementalTwice", 2, LoopType::Incremental, 15, 20}),
    [](const ::testing::TestParamInfo<LoopCase>& i) { return std::string(i.param.name); });

// Completing a yoyo that comes back ends at its start, by target or by id alike.
TEST_F(Tweens, CompletingAnEvenYoyoEndsAtTheStart) {
  for (bool byId : {false, true}) {
    SCOPED_TRACE(byId ? "by id" : "by target");
    GameObject* g = Make("g");
    // Two yoyo loops go out and back, so completing must yield 0, not the tween's end value of 10.
    // The default ease does not matter, as the position on the way is not checked.
    engine.tweens.LocalMove(g, {10, 0, 0}, 1).SetLoops(2, LoopType::Yoyo).SetId("bob");
    Step(20);
    if (byId)
      engine.tweens.KillById("bob", true);
    else
      engine.tweens.Kill(g, true);
    EXPECT_EQ(g->transform.localPosition.x, 0);
  }
}

TEST_F(Tweens, TweenOfADestroyedTargetStopsQuietly) {
  GameObject* g = Make("g");
  int completed = 0, sets = 0;
  engine.tweens.LocalMove(g, {10, 0, 0}, 1).OnComplete([&] { ++completed; });
  // Still waiting out its 30-frame delay when the target goes after 10 frames, so this covers a
  // tween that has not begun to move.
  engine.tweens.Rotate(g, {0, 90, 0}, 1).SetDelay(0.5f).OnComplete([&] { ++completed; });
  // A float tween on behalf of the object: its setter reaches into the object.
  Handle<GameObject> h(g);
  // The last argument ties the tween to g. The getter and setter alone tell the engine nothing
  // about an owner, and the tween would outlive the object its setter uses.
  engine.tweens
      .To([] { return 0.0f; },
          [&, h](float v) {
            ++sets;
            ASSERT_TRUE(h.Get()) << "setter called after the target was destroyed";
            h.Get()->transform.localScale = {v, v, v};
          },
          2, 1, g)
      .OnComplete([&] { ++completed; });
  Step(10);
  EXPECT_GT(sets, 0);
  engine.Destroy(g);
  Step();  // the object lives to the end of this frame
  EXPECT_TRUE(h.IsNone());
  // Read after the frame that removes the object, since the setter may still legitimately run
  // during it.
  const int setsWhileAlive = sets;
  Step(90);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(sets, setsWhileAlive);
  EXPECT_EQ(engine.tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, RotationTakesTheShortWay) {
  GameObject* g = Make("g");
  g->transform.SetLocalEulerAngles({0, 350, 0});
  // From 350 to 10 degrees is 20 degrees through zero, so the midpoint is the identity rotation.
  // Going the long way would be at 180 degrees there.
  engine.tweens.LocalRotate(g, {0, 10, 0}, 1).SetEase(Ease::Linear);
  Step(30);
  EXPECT_LT(Angle(g->transform.localRotation, Quat::Identity()), 0.1f);
  Step(40);
  EXPECT_LT(Angle(g->transform.localRotation, Quat::Euler(0, 10, 0)), 0.01f);
}

TEST_F(Tweens, TweenAnimationPlaysRestartsByIdAndStopsWhenDisabled) {
  GameObject *a = nullptr, *b = nullptr;
  TweenAnimation* pa = nullptr;
  GameObject* root = engine.Build([&](Scene& s) {
    GameObject* r = s.CreateObject("root");
    a = s.CreateObject("a", &r->transform);
    b = s.CreateObject("b", &r->transform);
    pa = a->AddComponent<TweenAnimation>();
    pa->animationId = "pop";
    pa->ease = Ease::Linear;
    pa->endValue = {2, 2, 2};
    TweenAnimation* pb = b->AddComponent<TweenAnimation>();
    pb->animationId = "other";
    // Set after AddComponent, so the test relies on the fields being read only once the builder
    // has filled them in.
    pb->autoPlay = false;
    return r;
  });
  Step(40);
  EXPECT_EQ(a->transform.localScale, (Vec3{2, 2, 2}));
  EXPECT_FALSE(pa->IsPlaying());

  // Restarting must also put the scale back at once: the tween ended at 2, and the next check
  // expects 1 before any frame has run.
  EXPECT_EQ(TweenAnimation::RestartById(*root, "pop"), 1);
  EXPECT_EQ(a->transform.localScale, Vec3::One());
  EXPECT_TRUE(pa->IsPlaying());
  EXPECT_EQ(engine.tweens.CountFor(b), 0);
  // 15 frames reach the midpoint between 1 and 2, so the default duration is half a second.
  Step(15);
  EXPECT_NEAR(a->transform.localScale.x, 1.5f, 1e-3);
  a->SetActive(false);
  EXPECT_FALSE(pa->IsPlaying());
  Step(30);
  EXPECT_NEAR(a->transform.localScale.x, 1.5f, 1e-3);
}

// [SECTION] easing

TEST(Easing, EveryEaseRunsFromZeroToOne) {
  // Walks the enum by number, so the eases must stay contiguous between Linear and InOutBounce.
  // One added outside that range would not be tested.
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE("ease " + std::to_string(i));
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5);
    EXPECT_NEAR(Evaluate(e, -3), Evaluate(e, 0), 1e-6);  // clamped
    EXPECT_NEAR(Evaluate(e, 7), Evaluate(e, 1), 1e-6);
    for (float t = 0; t <= 1; t += 0.05f) EXPECT_TRUE(std::isfinite(Evaluate(e, t)));
  }
}

TEST(Easing, KnownValues) {
  struct Case {
    Ease ease;
    float t, value;
  };
  // Worked by hand from the usual formulas: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and InExpo at
  // 0.5 is 2^-5 = 0.03125. InExpo at 0 must be exactly 0, though 2^-10 would be about 0.001.
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.5f, 0.5f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InExpo, 0, 0},
      {Ease::OutExpo, 1, 1},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutBounce, 1, 1},
      {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::Linear, 0.25f, 0.25f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-5)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

}  // namespace
}  // namespace zd
