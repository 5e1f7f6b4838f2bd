/*
 * Checks the physics world from outside: the contact events each step reports, motion, ray and
 * sphere queries, and the refusal of bad input. Tests create bodies, change them, call Step and
 * read Events, which they compare as text named by userData. Queries are also asked without a Step
 * in between, since they must see changes at once. Random scenes come from a seeded generator, so
 * a failing run can be repeated. The last part keeps a large changing scene and compares the
 * world's answers with slow loops over all bodies that use the same shape tests, so a difference
 * points at the search for candidates.
 */
#include "platform/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/log.h"

namespace zd {
namespace {

// Small seedable generator so scenes are the same with every standard library.
class TestRng {
 public:
  explicit TestRng(uint64_t seed) : state_(seed) {}
  // Steps the state by a constant and mixes the result with shifts and multiplications. The
  // arithmetic relies on unsigned overflow wrapping, so the type must stay uint64_t.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the fraction runs
  // from 0 to just below 1.
  float Range(float lo, float hi) { return lo + (hi - lo) * float(Next() >> 40) / float(1 << 24); }
  // The upper bound is left out: Int(0, 3) gives 0, 1 or 2. The range must not be empty, because
  // the remainder would then divide by zero.
  int Int(int lo, int hiExclusive) { return lo + int(Next() % uint64_t(hiExclusive - lo)); }
  // Takes one number from the generator whatever `p` is, so changing a probability does not by
  // itself shift the draws that follow.
  bool Chance(float p) { return Range(0, 1) < p; }
  // Braces evaluate from left to right, so X, Y and Z take their numbers in a fixed order.
  // Function arguments would not promise that.
  Vec3 InBox(Vec3 lo, Vec3 hi) { return {Range(lo.x, hi.x), Range(lo.y, hi.y), Range(lo.z, hi.z)}; }

 private:
  uint64_t state_;
};

// `size` is the full extent. Motion is left at the default, which is kinematic, so such a body
// moves only when a test moves it.
BodyDef BoxBody(Vec3 pos, uint64_t userData = 0, Vec3 size = {1, 1, 1}) {
  BodyDef d = DefaultBodyDef();
  d.shape = ShapeDef::Box({}, size);
  d.position = pos;
  d.userData = userData;
  return d;
}

BodyDef SphereBody(Vec3 pos, float radius, uint64_t userData = 0) {
  BodyDef d = DefaultBodyDef();
  d.shape = ShapeDef::Sphere({}, radius);
  d.position = pos;
  d.userData = userData;
  return d;
}

const char* PhaseName(ContactPhase p) {
  switch (p) {
    case ContactPhase::Begin:
      return "Begin";
    case ContactPhase::Stay:
      return "Stay";
    case ContactPhase::End:
      return "End";
  }
  // Reached only by a value that is none of the three phases; it gives such an event a visible
  // name in a failure message.
  return "?";
}

// "Begin 1-2 solid", named by userData.
std::string Describe(const ContactEvent& e) {
  return std::string(PhaseName(e.phase)) + " " + std::to_string(e.userDataA) + "-" +
         std::to_string(e.userDataB) + (e.trigger ? " trigger" : " solid");
}

std::vector<std::string> Described(const PhysicsWorld& w) {
  std::vector<std::string> out;
  for (const ContactEvent& e : w.Events()) out.push_back(Describe(e));
  return out;
}

using Lines = std::vector<std::string>;

class PhysicsWorldTest : public ::testing::Test {
 protected:
  // Returns the events of this one step, not those gathered over time, so a step without contacts
  // gives an empty list.
  Lines StepAndDescribe() {
    world.Step(0.02f);
    return Described(world);
  }
  PhysicsWorld world;
};

// [SECTION] Contact lifecycle

TEST_F(PhysicsWorldTest, BeginStayEndAsBodiesMoveApart) {
  PhysicsBodyId a = world.CreateBody(BoxBody({0, 0, 0}, 1));
  PhysicsBodyId b = world.CreateBody(SphereBody({0.9f, 0, 0}, 0.5f, 2));
  EXPECT_EQ(StepAndDescribe(), Lines{"Begin 1-2 solid"});
  ASSERT_EQ(world.Events().size(), 1u);
  EXPECT_EQ(world.Events()[0].a, a);
  EXPECT_EQ(world.Events()[0].b, b);
  EXPECT_EQ(StepAndDescribe(), Lines{"Stay 1-2 solid"});
  // The ball's left end is now at 0.49, still inside the box face at 0.5, so the contact goes on.
  world.SetPosition(b, {0.99f, 0, 0});
  EXPECT_EQ(StepAndDescribe(), Lines{"Stay 1-2 solid"});
  // The nearest point of the box is its edge at (0.5, 0.5), which is 0.51 across and 0.1 down from
  // the centre: a distance of about 0.52 against a radius of 0.5.
  world.SetPosition(b, {1.01f, 0.6f, 0});  // near the edge, not touching
  EXPECT_EQ(StepAndDescribe(), Lines{"End 1-2 solid"});
  EXPECT_EQ(StepAndDescribe(), Lines{});
  world.SetPosition(b, {0, 0.99f, 0});
  EXPECT_EQ(StepAndDescribe(), Lines{"Begin 1-2 solid"});
}

// One way to end a contact that is under way. `apply` makes a single change and must not step the
// world, because the test looks for the End in the step that follows.
struct EndCause {
  const char* name;
  std::function<void(PhysicsWorld&, PhysicsBodyId a, PhysicsBodyId b)> apply;
};

// The box is on layer 0 and the ball on layer 3, at x = 0.9. The test has switched off collisions
// between 0 and 5, so moving the ball to layer 5 parts them. Shrunk to radius 0.1 the ball reaches
// back to 0.8, and scaled by 0.1 to 0.85, both clear of the box face at 0.5.
const EndCause kEndCauses[] = {
    {"DisableFirst",
     [](PhysicsWorld& w, PhysicsBodyId a, PhysicsBodyId) { w.SetEnabled(a, false); }},
    {"DisableSecond",
     [](PhysicsWorld& w, PhysicsBodyId, PhysicsBodyId b) { w.SetEnabled(b, false); }},
    {"DestroyFirst", [](PhysicsWorld& w, PhysicsBodyId a, PhysicsBodyId) { w.DestroyBody(a); }},
    {"DestroySecond", [](PhysicsWorld& w, PhysicsBodyId, PhysicsBodyId b) { w.DestroyBody(b); }},
    {"LayerChanged", [](PhysicsWorld& w, PhysicsBodyId, PhysicsBodyId b) { w.SetLayer(b, 5); }},
    {"LayersStopColliding",
     [](PhysicsWorld& w, PhysicsBodyId, PhysicsBodyId) { w.SetLayerCollision(0, 3, false); }},
    {"ShapeShrunk", [](PhysicsWorld& w, PhysicsBodyId,
                       PhysicsBodyId b) { w.SetShape(b, ShapeDef::Sphere({}, 0.1f)); }},
    {"ScaledDown",
     [](PhysicsWorld& w, PhysicsBodyId, PhysicsBodyId b) {
       // Keeps the position and resets the rotation, which makes no difference to a sphere, so
       // that the scale alone ends the contact.
       w.SetPose(b, w.Position(b), {}, {0.1f, 0.1f, 0.1f});
     }},
};

class ContactEndTest : public ::testing::TestWithParam<EndCause> {};

TEST_P(ContactEndTest, EndsOnceAtNextStepWithoutStrayStay) {
  PhysicsWorld world;
  world.SetLayerCollision(0, 5, false);
  PhysicsBodyId a = world.CreateBody(BoxBody({0, 0, 0}, 1));
  BodyDef db = SphereBody({0.9f, 0, 0}, 0.5f, 2);
  db.layer = 3;
  PhysicsBodyId b = world.CreateBody(db);
  world.Step(0.02f);
  // The second step brings the contact to Stay, so each cause acts on an established contact and
  // not on one that has just begun.
  world.Step(0.02f);
  ASSERT_EQ(Described(world), Lines{"Stay 1-2 solid"});

  GetParam().apply(world, a, b);
  world.Step(0.02f);
  ASSERT_EQ(Described(world), Lines{"End 1-2 solid"});
  // The End names both bodies as they were, even a destroyed one.
  EXPECT_EQ(world.Events()[0].a, a);
  EXPECT_EQ(world.Events()[0].b, b);
  // A further step shows that the End is reported once and that no Stay follows it.
  world.Step(0.02f);
  EXPECT_EQ(Described(world), Lines{});
}

INSTANTIATE_TEST_SUITE_P(Causes, ContactEndTest, ::testing::ValuesIn(kEndCauses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, ReenablingWhileOverlappingBeginsAgain) {
  // A hit shape switched on for an attack window must see a fresh Begin each time.
  BodyDef hit = BoxBody({0, 0, 0}, 1);
  hit.isTrigger = true;
  // Created switched off while already overlapping the other box, so the first step must stay
  // silent.
  hit.enabled = false;
  PhysicsBodyId h = world.CreateBody(hit);
  world.CreateBody(BoxBody({0.5f, 0, 0}, 2));
  EXPECT_EQ(StepAndDescribe(), Lines{});
  world.SetEnabled(h, true);
  EXPECT_EQ(StepAndDescribe(), Lines{"Begin 1-2 trigger"});
  world.SetEnabled(h, false);
  EXPECT_EQ(StepAndDescribe(), Lines{"End 1-2 trigger"});
  world.SetEnabled(h, true);
  EXPECT_EQ(StepAndDescribe(), Lines{"Begin 1-2 trigger"});
}

TEST_F(PhysicsWorldTest, TriggerPairsNeedNoMovingBodyAndSwitchKindCleanly) {
  // A flat cell of 2 by 0.2 by 2 that covers both boxes. The boxes span 0 to 1 and -1 to 0, so
  // they touch each other at x = 0 and make the third pair.
  BodyDef cell = BoxBody({0, 0, 0}, 1, {2, 0.2f, 2});
  cell.isTrigger = true;
  PhysicsBodyId c = world.CreateBody(cell);
  world.CreateBody(BoxBody({0.5f, 0, 0}, 2));  // kinematic, like a hero being dragged
  BodyDef other = BoxBody({-0.5f, 0, 0}, 3);
  other.isTrigger = true;
  world.CreateBody(other);
  EXPECT_EQ(StepAndDescribe(),
            (Lines{"Begin 1-2 trigger", "Begin 1-3 trigger", "Begin 2-3 trigger"}));
  // The kind belongs to the contact, so pair 1-2 ends as a trigger and begins as solid within one
  // step. Pair 1-3 stays a trigger because body 3 still is one: a single trigger in the pair is
  // enough.
  world.SetTrigger(c, false);
  EXPECT_EQ(StepAndDescribe(),
            (Lines{"End 1-2 trigger", "Begin 1-2 solid", "Stay 1-3 trigger", "Stay 2-3 trigger"}));
}

TEST_F(PhysicsWorldTest, ReusedSlotEndsOldContactBeforeNewOneBegins) {
  world.CreateBody(BoxBody({0, 0, 0}, 1));
  PhysicsBodyId b = world.CreateBody(BoxBody({0.5f, 0, 0}, 2));
  world.Step(0.02f);
  world.DestroyBody(b);
  // No step lies between the two calls, so the new body takes the freed slot at the same place
  // while the world still remembers the old contact.
  PhysicsBodyId c = world.CreateBody(BoxBody({0.5f, 0, 0}, 3));
  ASSERT_EQ(c.index, b.index);
  // The generation is what tells the two owners of one slot apart; the index alone cannot.
  EXPECT_NE(c.generation, b.generation);
  EXPECT_EQ(StepAndDescribe(), (Lines{"End 1-2 solid", "Begin 1-3 solid"}));
  EXPECT_EQ(world.Events()[0].b, b);
  EXPECT_EQ(world.Events()[1].b, c);

  // The stale id no longer reaches the slot's new body.
  LogCapture log;
  EXPECT_FALSE(world.IsValid(b));
  // Setters on a stale id return false and log. Had this one worked, it would have moved the new
  // body, whose position is checked below.
  EXPECT_FALSE(world.SetPosition(b, {50, 0, 0}));
  EXPECT_FALSE(world.DestroyBody(b));
  EXPECT_TRUE(log.Contains("no such body"));
  EXPECT_EQ(world.Position(c), (Vec3{0.5f, 0, 0}));
}

TEST_F(PhysicsWorldTest, LayerMatrixIsSymmetricAndFiltersPairs) {
  world.SetLayerCollision(2, 7, false);
  // Set as (2, 7) and asked as (7, 2), so the matrix must answer the same both ways. Layer 2
  // against itself is untouched.
  EXPECT_FALSE(world.LayersCollide(7, 2));
  EXPECT_TRUE(world.LayersCollide(2, 2));
  BodyDef a = BoxBody({0, 0, 0}, 1);
  a.layer = 7;
  BodyDef b = BoxBody({0.5f, 0, 0}, 2);
  b.layer = 2;
  world.CreateBody(a);
  PhysicsBodyId idB = world.CreateBody(b);
  EXPECT_EQ(StepAndDescribe(), Lines{});
  world.SetLayer(idB, 3);
  EXPECT_EQ(StepAndDescribe(), Lines{"Begin 1-2 solid"});
  world.SetLayerCollision(7, 3, false);
  EXPECT_EQ(StepAndDescribe(), Lines{"End 1-2 solid"});
}

TEST_F(PhysicsWorldTest, BodiesOfOneGroupNeverMeet) {
  struct Case {
    uint32_t groupA, groupB;
    bool meet;
  };
  // Group 0 means no group, so two bodies with 0 still meet. Equal numbers other than 0 keep
  // bodies apart.
  const Case cases[] = {{0, 0, true}, {5, 5, false}, {5, 6, true}, {0, 5, true}, {5, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.groupA) + "/" + std::to_string(c.groupB));
    PhysicsWorld w;
    BodyDef a = BoxBody({0, 0, 0}, 1);
    a.group = c.groupA;
    BodyDef b = BoxBody({0.5f, 0, 0}, 2);
    b.group = c.groupB;
    w.CreateBody(a);
    w.CreateBody(b);
    w.Step(0.02f);
    EXPECT_EQ(Described(w), c.meet ? Lines{"Begin 1-2 solid"} : Lines{});
  }
  // Joining one group ends the contact; leaving it begins one again.
  PhysicsBodyId a = world.CreateBody(BoxBody({0, 0, 0}, 1));
  PhysicsBodyId b = world.CreateBody(BoxBody({0.5f, 0, 0}, 2));
  EXPECT_EQ(StepAndDescribe(), Lines{"Begin 1-2 solid"});
  world.SetGroup(a, 9);
  // Both bodies have to be in group 9: with only the first one moved, the pair would be 9 and 0,
  // which still meets.
  world.SetGroup(b, 9);
  EXPECT_EQ(world.Group(b), 9u);
  EXPECT_EQ(StepAndDescribe(), Lines{"End 1-2 solid"});
  world.SetGroup(b, 0);
  EXPECT_EQ(StepAndDescribe(), Lines{"Begin 1-2 solid"});
}

// [SECTION] Determinism

struct ScenarioBody {
  BodyDef def;
  Vec3 velocity;
};

std::vector<ScenarioBody> ScenarioBodies() {
  // The seed is fixed here, so each call rebuilds the same list. userData is i + 1 and follows the
  // body whatever slot it gets, which lets runs with other creation orders be compared.
  TestRng rng(77);
  std::vector<ScenarioBody> out;
  for (int i = 0; i < 60; ++i) {
    BodyDef d = rng.Chance(0.5f) ? BoxBody(rng.InBox({-5, 0, -5}, {5, 2, 5}), uint64_t(i + 1),
                                           rng.InBox({0.5f, 0.5f, 0.5f}, {2, 2, 2}))
                                 : SphereBody(rng.InBox({-5, 0, -5}, {5, 2, 5}), rng.Range(0.3f, 1),
                                              uint64_t(i + 1));
    d.rotation = Quat::Euler(rng.InBox({0, 0, 0}, {360, 360, 360}));
    d.isTrigger = rng.Chance(0.3f);
    out.push_back({d, rng.InBox({-0.2f, -0.05f, -0.2f}, {0.2f, 0.05f, 0.2f})});
  }
  return out;
}

// Runs the same motion whatever order the bodies are created in; returns one list of
// events per step, described with indices when `withIds`.
std::vector<Lines> RunScenario(bool reversed, bool withIds) {
  std::vector<ScenarioBody> bodies = ScenarioBodies();
  std::vector<size_t> order(bodies.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = reversed ? order.size() - 1 - i : i;
  PhysicsWorld world;
  std::vector<PhysicsBodyId> ids(bodies.size());
  // The ids are stored by body number, not in the order of creation, so the loop below moves the
  // same bodies in the same way in both runs.
  for (size_t i : order) ids[i] = world.CreateBody(bodies[i].def);
  std::vector<Lines> steps;
  for (int step = 0; step < 40; ++step) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      if (!world.IsValid(ids[i])) continue;
      Vec3 p = world.Position(ids[i]) + bodies[i].velocity;
      // Turns the body round for the next step, while this step still uses the position past 6.
      if (std::fabs(p.x) > 6) bodies[i].velocity.x = -bodies[i].velocity.x;
      if (std::fabs(p.z) > 6) bodies[i].velocity.z = -bodies[i].velocity.z;
      world.SetPosition(ids[i], p);
    }
    // Destroyed after the moves and before the step, so its open contacts have to end in this
    // step. The test above on IsValid skips it from then on.
    if (step == 20) world.DestroyBody(ids[3]);
    world.Step(0.02f);
    Lines lines;
    for (const ContactEvent& e : world.Events()) {
      std::string s = Describe(e);
      if (withIds) {
        // Adds index and generation of both bodies. Two runs match with this only if slots are
        // handed out in the same way too.
        s += " @" + std::to_string(e.a.index) + "." + std::to_string(e.a.generation) + "/" +
             std::to_string(e.b.index) + "." + std::to_string(e.b.generation);
      }
      lines.push_back(s);
    }
    steps.push_back(lines);
  }
  return steps;
}

TEST(PhysicsWorldDeterminism, SameScenarioTwiceGivesSameEventList) {
  std::vector<Lines> first = RunScenario(false, true);
  size_t total = 0;
  for (const Lines& l : first) total += l.size();
  // Guards against a scene without contacts, where two empty lists would be equal and prove
  // nothing.
  ASSERT_GT(total, 100u);  // the scene really has contacts
  EXPECT_EQ(first, RunScenario(false, true));
}

TEST(PhysicsWorldDeterminism, EventsAreOrderedByLowerThenHigherIndex) {
  PhysicsWorld world;
  TestRng rng(5);
  for (int i = 0; i < 80; ++i)
    world.CreateBody(SphereBody(rng.InBox({-3, -3, -3}, {3, 3, 3}), 0.8f, i));
  world.Step(0.02f);
  auto events = world.Events();
  ASSERT_GT(events.size(), 50u);
  for (size_t i = 0; i < events.size(); ++i) {
    // Within an event the lower index is always `a`.
    EXPECT_LT(events[i].a.index, events[i].b.index);
    if (i > 0) {
      auto prev = std::make_pair(events[i - 1].a.index, events[i - 1].b.index);
      // Strictly less, so a pair may not appear twice either. This holds because it is the first
      // step: a pair that changes kind later reports an End and a Begin under the same indices.
      EXPECT_LT(prev, std::make_pair(events[i].a.index, events[i].b.index));
    }
  }
}

TEST(PhysicsWorldDeterminism, CreationOrderChangesOnlyTheOrderOfEvents) {
  std::vector<Lines> forward = RunScenario(false, false);
  std::vector<Lines> backward = RunScenario(true, false);
  ASSERT_EQ(forward.size(), backward.size());
  // Names are by userData with the lower index first; normalise each pair's name order.
  auto normalise = [](Lines lines) {
    // Cuts the line at the first space, the dash and the space after it, then puts the smaller
    // number first: "Begin 7-2 solid" becomes "Begin 2-7 solid".
    for (std::string& s : lines) {
      size_t sp1 = s.find(' '), dash = s.find('-'), sp2 = s.find(' ', dash);
      uint64_t x = std::stoull(s.substr(sp1 + 1, dash - sp1 - 1));
      uint64_t y = std::stoull(s.substr(dash + 1, sp2 - dash - 1));
      s = s.substr(0, sp1) + " " + std::to_string(std::min(x, y)) + "-" +
          std::to_string(std::max(x, y)) + s.substr(sp2);
    }
    // Events are ordered by slot index, which depends on the order of creation, so the lines are
    // sorted before they are compared.
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  for (size_t i = 0; i < forward.size(); ++i) {
    EXPECT_EQ(normalise(forward[i]), normalise(backward[i])) << "step " << i;
  }
}

// [SECTION] Motion

TEST_F(PhysicsWorldTest, DynamicBodiesFallAndKinematicOnesStay) {
  BodyDef falling = SphereBody({0, 10, 0}, 0.5f, 1);
  falling.motion = BodyMotion::Dynamic;
  PhysicsBodyId f = world.CreateBody(falling);
  BodyDef sliding = SphereBody({0, 10, 5}, 0.5f, 2);
  sliding.motion = BodyMotion::Dynamic;
  sliding.useGravity = false;
  sliding.velocity = {1, 0, 0};
  PhysicsBodyId s = world.CreateBody(sliding);
  // Copied from the falling body, so it is dynamic with gravity and only the disabled flag can
  // hold it in place.
  BodyDef held = falling;
  held.position = {0, 10, 10};
  held.userData = 3;
  held.enabled = false;  // disabled bodies do not move
  PhysicsBodyId h = world.CreateBody(held);
  BodyDef fixed = SphereBody({0, 10, 15}, 0.5f, 4);
  fixed.velocity = {5, 5, 5};  // ignored: kinematic
  PhysicsBodyId k = world.CreateBody(fixed);

  for (int i = 0; i < 50; ++i) world.Step(0.02f);
  // Semi-implicit Euler: y = 10 - g dt^2 (1 + 2 + ... + 50).
  EXPECT_NEAR(world.Position(f).y, 10 - 9.81f * 0.02f * 0.02f * 1275, 1e-3f);
  // 50 steps of 0.02 make one second, so the speed equals g. By the formula above, the fall is
  // 9.81 * 0.0004 * 1275 = 5.003, which leaves y near 4.997.
  EXPECT_NEAR(world.Velocity(f).y, -9.81f, 1e-3f);
  EXPECT_NEAR(world.Position(s).x, 1.0f, 1e-4f);
  EXPECT_EQ(world.Position(s).y, 10);
  EXPECT_EQ(world.Position(h), (Vec3{0, 10, 10}));
  EXPECT_EQ(world.Position(k), (Vec3{0, 10, 15}));
  // The world shape follows the integrated position.
  EXPECT_NEAR(world.WorldShapeOf(f).centre.y, world.Position(f).y, 1e-6f);
}

// The ball touches the ground's top at y = 0 after falling 1.75 and leaves its bottom at y = -1
// after 3.25. The 200 steps last 4 seconds, far more than that takes.
TEST_F(PhysicsWorldTest, FallingBodyPassesThroughGroundWithContactEvents) {
  BodyDef ground = BoxBody({0, -0.5f, 0}, 1, {20, 1, 20});
  ground.isTrigger = true;
  world.CreateBody(ground);
  BodyDef bomb = SphereBody({0, 2, 0}, 0.25f, 2);
  bomb.motion = BodyMotion::Dynamic;
  world.CreateBody(bomb);
  std::vector<ContactPhase> phases;
  for (int i = 0; i < 200; ++i) {
    world.Step(0.02f);
    for (const ContactEvent& e : world.Events()) {
      // Keeps a phase only when it differs from the one before, so the many Stay steps shrink to
      // one entry and the test does not depend on their number.
      if (phases.empty() || phases.back() != e.phase) phases.push_back(e.phase);
    }
  }
  EXPECT_EQ(phases, (std::vector<ContactPhase>{ContactPhase::Begin, ContactPhase::Stay,
                                               ContactPhase::End}));
}

// [SECTION] Queries

class PhysicsQueryTest : public PhysicsWorldTest {
 protected:
  // Lays the bodies along the X axis with userData equal to their position: the trigger covers 2.5
  // to 3.5, the box 4.5 to 5.5, the layered box 6.5 to 7.5 and the ball 9 to 11. They are created
  // in that order, which is also their slot order.
  void SetUp() override {
    BodyDef trig = BoxBody({3, 0, 0}, 3);
    trig.isTrigger = true;
    trigger = world.CreateBody(trig);
    box = world.CreateBody(BoxBody({5, 0, 0}, 5));
    BodyDef other = BoxBody({7, 0, 0}, 7);
    other.layer = 4;
    layered = world.CreateBody(other);
    ball = world.CreateBody(SphereBody({10, 0, 0}, 1, 10));
    world.Step(0.02f);
  }
  PhysicsBodyId trigger, box, layered, ball;
};

TEST_F(PhysicsQueryTest, RaycastFindsNearestWithFilters) {
  // The direction has length 2 and the distance still comes out as 2.5, so the world normalises
  // the direction before it measures.
  auto hit = world.Raycast({0, 0, 0}, {2, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, trigger);
  EXPECT_EQ(hit->userData, 3u);
  EXPECT_FLOAT_EQ(hit->distance, 2.5f);

  // With triggers left out, the ray passes through the first body and reports the box at 4.5.
  hit = world.Raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, false);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, box);
  EXPECT_FLOAT_EQ(hit->distance, 4.5f);
  EXPECT_EQ(hit->point, (Vec3{4.5f, 0, 0}));
  EXPECT_EQ(hit->normal, (Vec3{-1, 0, 0}));

  // The mask has one bit per layer; bit 4 admits the layered box alone, although other bodies are
  // nearer.
  hit = world.Raycast({0, 0, 0}, {1, 0, 0}, 100, 1u << 4);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, layered);

  // Four rays without a hit: stopped 0.1 short of the box, pointing away, having no direction, and
  // with a mask that admits no layer.
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 4.4f, kAllLayers, false));
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {-1, 0, 0}));
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 100, 0));
}

TEST_F(PhysicsQueryTest, RaycastAllIsSortedAndLinecastStopsAtItsEnd) {
  auto hits = world.RaycastAll({0, 0, 0}, {1, 0, 0});
  std::vector<uint64_t> order;
  for (const RaycastHit& h : hits) order.push_back(h.userData);
  EXPECT_EQ(order, (std::vector<uint64_t>{3, 5, 7, 10}));
  EXPECT_FLOAT_EQ(hits.back().distance, 9);

  // The end of the line is the limit. At 4.6 it has passed the box face at 4.5, at 4.4 it has not
  // reached it, and a line of zero length hits nothing.
  auto line = world.Linecast({0, 0, 0}, {4.6f, 0, 0}, kAllLayers, false);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->body, box);
  EXPECT_FALSE(world.Linecast({0, 0, 0}, {4.4f, 0, 0}, kAllLayers, false));
  EXPECT_FALSE(world.Linecast({1, 1, 1}, {1, 1, 1}));
}

TEST_F(PhysicsQueryTest, RayStartingInsideABodySkipsIt) {
  // The ray starts at the centre of the box, which is passed over; the next body along the axis is
  // the layered box.
  auto hit = world.Raycast({5, 0, 0}, {1, 0, 0}, 100, kAllLayers, false);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, layered);
}

TEST_F(PhysicsQueryTest, QueriesSeeChangesMadeSinceTheStep) {
  // The four changes here, a move, a destroy, a disable and a create, are followed by rays and not
  // by a Step, so the queries may not rely on what the last step saw.
  world.SetPosition(box, {0, 0, 8});
  world.DestroyBody(trigger);
  world.SetEnabled(layered, false);
  PhysicsBodyId fresh = world.CreateBody(SphereBody({0, 0, -6}, 1, 99));

  auto hit = world.Raycast({0, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, ball);
  hit = world.Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, box);
  EXPECT_FLOAT_EQ(hit->distance, 7.5f);
  hit = world.Raycast({0, 0, 0}, {0, 0, -1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, fresh);

  world.SetEnabled(layered, true);
  hit = world.Raycast({0, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, layered);
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsTouchingBodiesInSlotOrder) {
  // From 3.5 to 4.5 the sphere just touches both neighbours, and touching counts. With a radius of
  // 0.49 it reaches neither.
  auto ids = world.OverlapSphere({4, 0, 0}, 0.5f);
  EXPECT_EQ(ids, (std::vector<PhysicsBodyId>{trigger, box}));
  EXPECT_EQ(world.OverlapSphere({4, 0, 0}, 0.5f, kAllLayers, false),
            std::vector<PhysicsBodyId>{box});
  EXPECT_EQ(world.OverlapSphere({4, 0, 0}, 0.49f), std::vector<PhysicsBodyId>{});
  // This sphere spans 6.9 to 9.1 and so meets the layered box as well, but the mask admits layer 0
  // only. A negative radius, as in the next check, gives an empty result.
  EXPECT_EQ(world.OverlapSphere({8, 0, 0}, 1.1f, 1u << 0), std::vector<PhysicsBodyId>{ball});
  EXPECT_EQ(world.OverlapSphere({8, 0, 0}, -1), std::vector<PhysicsBodyId>{});
}

TEST_F(PhysicsWorldTest, BoundsFollowPoseAndScale) {
  BodyDef d = BoxBody({0, 0, 0}, 1, {1, 2, 1});
  d.shape.centre = {0, 1, 0};
  // The scale doubles X and Z only, so the bounds become 2 wide and stay 2 high, with the centre
  // still 1 above the body.
  d.scale = {2, 1, 2};
  PhysicsBodyId id = world.CreateBody(d);
  Aabb b = world.Bounds(id);
  EXPECT_NEAR(b.Center().y, 1, 1e-5f);
  EXPECT_NEAR(b.Size().y, 2, 1e-5f);
  EXPECT_NEAR(b.Size().x, 2, 1e-5f);
  // A quarter turn about Z carries the offset (0, 1, 0) to (-1, 0, 0) and lays the height of 2
  // along X. The scale goes back to 1, so the 2 no longer comes from scaling.
  world.SetPose(id, {0, 5, 0}, Quat::AngleAxis(90, {0, 0, 1}), {1, 1, 1});
  b = world.Bounds(id);
  EXPECT_NEAR(b.Center().x, -1, 1e-5f);  // the centre offset turns with the body
  EXPECT_NEAR(b.Size().x, 2, 1e-5f);
  world.DestroyBody(id);
  // Asking for the bounds of a destroyed body gives a box of zero size.
  EXPECT_EQ(world.Bounds(id).Size(), Vec3{});
}

// [SECTION] Bad input

TEST_F(PhysicsWorldTest, BadDefinitionsAndValuesAreRefusedAndLogged) {
  LogCapture log;
  BodyDef nan = BoxBody({std::nanf(""), 0, 0});
  EXPECT_TRUE(world.CreateBody(nan).IsNone());
  BodyDef layer = BoxBody({});
  // Layers run from 0 to 31, one for each bit of a 32-bit mask, so 32 is the first value out of
  // range. In the same way, a capsule axis of 3 is one past Z.
  layer.layer = 32;
  EXPECT_TRUE(world.CreateBody(layer).IsNone());
  BodyDef axis = DefaultBodyDef();
  axis.shape = ShapeDef::Capsule({}, 0.5f, 2, 3);
  EXPECT_TRUE(world.CreateBody(axis).IsNone());
  // A refused definition must not leave a body behind.
  EXPECT_EQ(world.BodyCount(), 0u);
  EXPECT_TRUE(log.Contains("invalid body definition"));

  BodyDef dyn = BoxBody({0, 1, 0});
  // Dynamic, so that a step accepted with a bad time would visibly move it.
  dyn.motion = BodyMotion::Dynamic;
  PhysicsBodyId id = world.CreateBody(dyn);
  EXPECT_FALSE(world.SetLayer(id, -1));
  EXPECT_FALSE(world.SetVelocity(id, {INFINITY, 0, 0}));
  EXPECT_FALSE(world.SetPose(id, {}, {std::nanf(""), 0, 0, 1}, {1, 1, 1}));
  // The refused calls must leave the body as it was, not half changed.
  EXPECT_EQ(world.Position(id), (Vec3{0, 1, 0}));
  world.Step(std::nanf(""));
  EXPECT_TRUE(log.Contains("bad time step"));
  EXPECT_EQ(world.Position(id), (Vec3{0, 1, 0}));

  // A scale that overflows the shape leaves the body out instead of poisoning the sweep.
  world.CreateBody(BoxBody({0, 1, 0}, 7));
  // Each value is finite by itself, so the pose is accepted. The far side of the box lies at 3e38
  // + 1.5e38, beyond the largest float of about 3.4e38, so the overflow appears only in the world
  // shape.
  world.SetPose(id, {3e38f, 1, 0}, {}, {3e38f, 3e38f, 3e38f});
  // A step of zero length is valid: it moves nothing but still looks for contacts.
  world.Step(0.0f);
  EXPECT_TRUE(log.Contains("out of range"));
  EXPECT_TRUE(world.Events().empty());
  auto hit = world.Raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NE(hit->body, id);
}

// [SECTION] Cross-check against all pairs

struct PairState {
  uint32_t ia, ga, ib, gb;
  bool trigger;
  auto operator<=>(const PairState&) const = default;
};

// Keeps a random scene in a world, together with its own list of the living bodies, and answers
// the world's questions by looping over that list. `ids_` and `vel_` run in parallel, so whatever
// is added to or erased from one must be done to the other. The ground sits at index 0, and Mutate
// leaves it where it is.
class CrossCheck {
 public:
  explicit CrossCheck(uint64_t seed) : rng_(seed) {
    world_.SetLayerCollision(1, 2, false);
    world_.SetLayerCollision(3, 3, false);
    // A long ground slab exercises the path for bodies much longer than the rest.
    BodyDef ground = BoxBody({0, -1, 0}, 0, {40, 1, 60});
    ids_.push_back(world_.CreateBody(ground));
    vel_.push_back({});
    for (int i = 0; i < 300; ++i) Add();
  }

  void Add() {
    BodyDef d = DefaultBodyDef();
    int kind = rng_.Int(0, 3);
    if (kind == 0) {
      d.shape = ShapeDef::Box(rng_.InBox({-0.3f, -0.3f, -0.3f}, {0.3f, 0.3f, 0.3f}),
                              rng_.InBox({0.3f, 0.3f, 0.3f}, {2.5f, 2.5f, 2.5f}));
      // Far longer than the 2.5 that other boxes reach, so the scene has bodies that cover many
      // neighbours.
      if (rng_.Chance(0.05f)) d.shape.size.z = 12;  // a few long rods
    } else if (kind == 1) {
      d.shape = ShapeDef::Sphere({}, rng_.Range(0.2f, 1.2f));
    } else {
      // Height and radius are drawn separately, so some capsules are shorter than their diameter
      // and act as spheres.
      d.shape = ShapeDef::Capsule({}, rng_.Range(0.1f, 0.6f), rng_.Range(0.2f, 3), rng_.Int(0, 3));
    }
    d.position = rng_.InBox({-15, -1, -20}, {15, 4, 20});
    d.rotation = Quat::Euler(rng_.InBox({0, 0, 0}, {360, 360, 360}));
    d.scale = rng_.InBox({0.5f, 0.5f, 0.5f}, {1.8f, 1.8f, 1.8f});
    // Mirrored bodies belong in the scene too, since scale may be negative.
    if (rng_.Chance(0.1f)) d.scale.x = -d.scale.x;
    d.isTrigger = rng_.Chance(0.2f);
    d.enabled = rng_.Chance(0.9f);
    d.layer = rng_.Int(0, 4);
    if (rng_.Chance(0.05f)) {
      d.motion = BodyMotion::Dynamic;
      d.velocity = rng_.InBox({-1, 0, -1}, {1, 3, 1});
    }
    // Counts up before use, so 0 remains the ground's own number and replacements get numbers not
    // used before.
    d.userData = ++serial_;
    ids_.push_back(world_.CreateBody(d));
    vel_.push_back(rng_.InBox({-0.3f, -0.05f, -0.3f}, {0.3f, 0.05f, 0.3f}));
  }

  void Mutate() {
    // Starts at 1 to leave the ground alone.
    for (size_t i = 1; i < ids_.size(); ++i) {
      PhysicsBodyId id = ids_[i];
      Vec3 p = world_.Position(id) + vel_[i];
      if (std::fabs(p.x) > 22) vel_[i].x = -vel_[i].x;
      if (std::fabs(p.z) > 22) vel_[i].z = -vel_[i].z;
      Quat r = world_.Rotation(id);
      if (rng_.Chance(0.3f)) r = Quat::AngleAxis(rng_.Range(-20, 20), {0, 1, 0}) * r;
      world_.SetPose(id, p, r, world_.Scale(id));
      if (rng_.Chance(0.02f)) world_.SetEnabled(id, !world_.IsEnabled(id));
      if (rng_.Chance(0.02f)) world_.SetLayer(id, rng_.Int(0, 4));
      if (rng_.Chance(0.02f)) world_.SetTrigger(id, !world_.IsTrigger(id));
    }
    for (int k = 0; k < 3; ++k) {
      // The lower bound of 1 keeps the ground from being destroyed.
      size_t victim = size_t(rng_.Int(1, int(ids_.size())));
      world_.DestroyBody(ids_[victim]);
      ids_.erase(ids_.begin() + long(victim));
      vel_.erase(vel_.begin() + long(victim));
      // One added for each one destroyed, so the scene keeps its 301 bodies while slots are reused
      // at once.
      Add();
    }
    if (rng_.Chance(0.1f)) world_.SetLayerCollision(0, 2, rng_.Chance(0.5f));
  }

  // Swaps X and Z for positions and drift, and turns the bodies by 90 degrees, the ground
  // included. The field starts out longer along Z, at 20 against 15 to each side, and is longer
  // along X afterwards.
  void Transpose() {
    for (size_t i = 0; i < ids_.size(); ++i) {
      PhysicsBodyId id = ids_[i];
      Vec3 p = world_.Position(id);
      world_.SetPose(id, {p.z, p.y, p.x}, Quat::AngleAxis(90, {0, 1, 0}) * world_.Rotation(id),
                     world_.Scale(id));
      std::swap(vel_[i].x, vel_[i].z);
    }
  }

  std::set<PairState> BruteForcePairs() const {
    std::set<PairState> out;
    for (size_t i = 0; i < ids_.size(); ++i) {
      for (size_t j = i + 1; j < ids_.size(); ++j) {
        PhysicsBodyId a = ids_[i], b = ids_[j];
        if (!world_.IsEnabled(a) || !world_.IsEnabled(b)) continue;
        if (!world_.LayersCollide(world_.Layer(a), world_.Layer(b))) continue;
        // Uses the same exact test as the pair tests for shapes, so a mismatch with the world
        // means a pair was missed or added before that test.
        if (!ShapesOverlap(world_.WorldShapeOf(a), world_.WorldShapeOf(b))) continue;
        // After erasing and adding, the list is no longer in slot order, while events name the
        // lower index first.
        if (a.index > b.index) std::swap(a, b);
        out.insert({a.index, a.generation, b.index, b.generation,
                    world_.IsTrigger(a) || world_.IsTrigger(b)});
      }
    }
    return out;
  }

  std::optional<RaycastHit> BruteForceRay(Vec3 o, Vec3 dir, float maxDistance, uint32_t mask,
                                          bool hitTriggers) const {
    std::optional<RaycastHit> best;
    for (PhysicsBodyId id : ids_) {
      // The shift binds tighter than the `&`, so this reads the one bit of the mask that belongs
      // to the body's layer.
      if (!world_.IsEnabled(id) || !(mask >> world_.Layer(id) & 1u)) continue;
      if (!hitTriggers && world_.IsTrigger(id)) continue;
      ShapeRayHit h;
      if (!RaycastShape(world_.WorldShapeOf(id), o, dir, maxDistance, &h)) continue;
      // At equal distances the lower index wins. Without that rule the result would depend on the
      // order of the list.
      if (!best || h.distance < best->distance ||
          (h.distance == best->distance && id.index < best->body.index)) {
        // userData and point stay empty because the comparison looks at body and distance only.
        best = RaycastHit{id, 0, {}, h.normal, h.distance};
      }
    }
    return best;
  }

  std::vector<PhysicsBodyId> BruteForceSphere(Vec3 c, float r) const {
    std::vector<PhysicsBodyId> out;
    for (PhysicsBodyId id : ids_) {
      if (world_.IsEnabled(id) &&
          ShapesOverlap(WorldShape::Sphere(c, r), world_.WorldShapeOf(id))) {
        out.push_back(id);
      }
    }
    // The world returns ids in slot order, and whole lists are compared.
    std::sort(out.begin(), out.end(), [](auto x, auto y) { return x.index < y.index; });
    return out;
  }

  PhysicsWorld world_;
  TestRng rng_;
  std::vector<PhysicsBodyId> ids_;
  std::vector<Vec3> vel_;
  uint64_t serial_ = 0;
};

TEST(PhysicsWorldCrossCheck, BroadphaseMatchesAllPairsEveryStep) {
  CrossCheck scene(2024);
  std::set<PairState> previous;
  size_t seen = 0, mismatchedSteps = 0, badEvents = 0;
  for (int step = 0; step < 120; ++step) {
    scene.Mutate();
    // Halfway, turn the field a quarter: the sweep changes axis and re-sorts everything.
    if (step == 60) scene.Transpose();
    scene.world_.Step(0.02f);
    // Taken after the step, since the step moves the dynamic bodies and finds contacts at the new
    // positions.
    std::set<PairState> expected = scene.BruteForcePairs();
    std::set<PairState> current, begun, ended, stayed;
    for (const ContactEvent& e : scene.world_.Events()) {
      PairState p{e.a.index, e.a.generation, e.b.index, e.b.generation, e.trigger};
      if (e.phase == ContactPhase::End) {
        ended.insert(p);
      } else {
        current.insert(p);
        (e.phase == ContactPhase::Begin ? begun : stayed).insert(p);
      }
    }
    if (current != expected) ++mismatchedSteps;
    // Begin = new this step, Stay = still there, End = gone since the last step.
    std::set<PairState> wantBegun, wantStayed, wantEnded;
    // Derived from the reported contacts of two steps in a row, so the phases are checked apart
    // from the question of whether the pairs themselves are right.
    for (const PairState& p : current) (previous.count(p) ? wantStayed : wantBegun).insert(p);
    for (const PairState& p : previous) {
      if (!current.count(p)) wantEnded.insert(p);
    }
    // The count catches an event reported twice, which the sets would swallow.
    if (begun != wantBegun || stayed != wantStayed || ended != wantEnded ||
        scene.world_.Events().size() != begun.size() + stayed.size() + ended.size()) {
      ++badEvents;
    }
    seen += current.size();
    previous = current;
  }
  EXPECT_EQ(mismatchedSteps, 0u);
  EXPECT_EQ(badEvents, 0u);
  EXPECT_GT(seen, 120u * 50u);  // a busy scene, not an empty one
}

TEST(PhysicsWorldCrossCheck, QueriesMatchBruteForceIncludingUnsteppedChanges) {
  CrossCheck scene(99);
  TestRng rng(3);
  size_t rayMismatches = 0, sphereMismatches = 0, hits = 0;
  for (int round = 0; round < 20; ++round) {
    scene.world_.Step(0.02f);
    // Runs after the step, so in odd rounds the rays and spheres meet bodies that have been moved,
    // created or destroyed since.
    if (round % 2) scene.Mutate();  // half the rounds query poses the sweep has not seen
    for (int k = 0; k < 100; ++k) {
      Vec3 o = rng.InBox({-20, 10, -25}, {20, 20, 25});
      Vec3 target = rng.InBox({-15, -1, -20}, {15, 3, 20});
      Vec3 dir = (target - o).Normalized();
      float maxDistance =
          rng.Chance(0.3f) ? std::numeric_limits<float>::infinity() : rng.Range(1, 40);
      // Bodies use layers 0 to 3, so values from 1 to 15 cover every non-empty choice of them.
      uint32_t mask = rng.Chance(0.5f) ? kAllLayers : uint32_t(rng.Int(1, 16));
      bool triggers = rng.Chance(0.5f);
      auto got = scene.world_.Raycast(o, dir, maxDistance, mask, triggers);
      // The world normalises the direction itself; hand the brute force the same vector.
      auto want = scene.BruteForceRay(o, dir / dir.Length(), maxDistance, mask, triggers);
      // Distances are compared for exact equality, which works because both sides run the same
      // shape test on the same numbers.
      if (got.has_value() != want.has_value() ||
          (got && (got->body != want->body || got->distance != want->distance))) {
        // Prints the first mismatch in full and only counts the rest, so that one fault does not
        // flood the log.
        if (rayMismatches++ == 0) {
          ADD_FAILURE() << "ray " << o.x << "," << o.y << "," << o.z << " dir " << dir.x << ","
                        << dir.y << "," << dir.z << " max " << maxDistance << " got "
                        << (got ? int(got->body.index) : -1) << " @" << (got ? got->distance : -1)
                        << " want " << (want ? int(want->body.index) : -1) << " @"
                        << (want ? want->distance : -1) << " round " << round;
        }
      }
      hits += got.has_value();
      Vec3 c = rng.InBox({-15, -1, -20}, {15, 3, 20});
      float r = rng.Range(0.1f, 3);
      if (scene.world_.OverlapSphere(c, r) != scene.BruteForceSphere(c, r)) ++sphereMismatches;
    }
  }
  EXPECT_EQ(rayMismatches, 0u);
  EXPECT_EQ(sphereMismatches, 0u);
  // At least a quarter of the 2000 rays must hit something, or agreement would mostly mean that
  // both sides found nothing.
  EXPECT_GT(hits, 500u);
}

}  // namespace
}  // namespace zd
