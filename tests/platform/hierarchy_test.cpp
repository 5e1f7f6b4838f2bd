// Transforms in a hierarchy, reparenting, finding objects and components.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace zd {
namespace {

::testing::AssertionResult Near(Vec3 a, Vec3 b, float eps = 1e-4f) {
  // The tolerance is absolute and checked per component, so it means the same at 0 and at 9. A NaN
  // fails each comparison, so it ends in the failure below instead of passing.
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// Same rotation: q and -q are one rotation.
::testing::AssertionResult SameRotation(Quat a, Quat b, float eps = 1e-4f) {
  // For unit quaternions the dot is the cosine of half the angle between them. With eps 1e-4 that
  // allows a half angle of about 0.014 rad, so turns up to roughly 1.6 degrees apart count as the
  // same.
  if (std::fabs(std::fabs(Dot(a, b)) - 1.0f) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "dot " << Dot(a, b);
}

// Local values for one parent. The name also becomes the suffix of the generated test's name, so
// it has to be unique and made of letters, digits or underscores.
struct Pose {
  const char* name;
  // Brace initialisation fills these in order: position, then Euler angles in degrees, then scale.
  Vec3 position, euler, scale;
};

// Failure messages name the case.
void PrintTo(const Pose& c, std::ostream* os) { *os << c.name; }

// The first three scale all axes alike; the last two do not, which shears a turned child. No scale
// here is zero, because the round trips below need a parent that can be inverted.
const Pose kParents[] = {
    {"Identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {"TurnedAndScaled", {1, 2, 3}, {0, 90, 0}, {2, 2, 2}},
    {"Tilted", {-4, 1, 0.5f}, {30, 45, 60}, {1.5f, 1.5f, 1.5f}},
    {"Stretched", {2, -1, 7}, {0, 0, 0}, {1, 3, 0.5f}},
    {"StretchedAndTurned", {0, 5, -2}, {15, 200, 75}, {2, 0.5f, 1}},
};

// gtest builds a new fixture for each pose, so each case runs in its own engine with an empty
// scene.
class WorldLocal : public ::testing::TestWithParam<Pose> {
 protected:
  Engine engine;
};

TEST_P(WorldLocal, RoundTripsThroughTheParent) {
  const Pose& p = GetParam();
  GameObject* parent = engine.scene.CreateObject("parent");
  parent->transform.localPosition = p.position;
  parent->transform.SetLocalEulerAngles(p.euler);
  parent->transform.localScale = p.scale;
  GameObject* child = engine.scene.CreateObject("child", &parent->transform);
  // The child gets an offset and a turn of its own, so an identity local transform cannot hide a
  // wrong multiplication order.
  child->transform.localPosition = {1, -2, 0.5f};
  child->transform.SetLocalEulerAngles({10, 20, 30});
  Transform& c = child->transform;
  Transform& t = parent->transform;

  // The position agrees with the matrix the renderer uses.
  EXPECT_TRUE(Near(c.position(), t.localToWorldMatrix().MultiplyPoint(c.localPosition)));
  // A matrix applied to the origin gives its translation, so this checks the child's own matrix,
  // while the check above goes through the parent's.
  EXPECT_TRUE(Near(c.position(), c.localToWorldMatrix().MultiplyPoint({0, 0, 0})));
  // The parent's rotation stands on the left. Scale takes no part, so this holds under the
  // stretched parents too.
  EXPECT_TRUE(SameRotation(c.rotation(), t.rotation() * c.localRotation));

  const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-5, 0.25f, 9}};
  for (Vec3 v : points) {
    // Both orders are tried, since an inverse that is right only from local to world and back
    // could still be wrong from world to local and back.
    EXPECT_TRUE(Near(t.InverseTransformPoint(t.TransformPoint(v)), v));
    EXPECT_TRUE(Near(t.TransformPoint(t.InverseTransformPoint(v)), v));
    EXPECT_TRUE(Near(t.TransformPoint(v), t.localToWorldMatrix().MultiplyPoint(v)));
    // Writes only the child's local position. The parent stays as it was, so the next point is
    // checked against the same matrices.
    c.SetPosition(v);
    EXPECT_TRUE(Near(c.position(), v));
  }
  Quat world = Quat::Euler(40, -70, 5);
  c.SetRotation(world);
  EXPECT_TRUE(SameRotation(c.rotation(), world));
  c.SetEulerAngles({0, 90, 0});
  // Turning 90 degrees about Y takes forward from +Z to +X. It must hold under a turned parent as
  // well, which shows that SetEulerAngles takes world angles.
  EXPECT_TRUE(Near(c.forward(), {1, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Transform, WorldLocal, ::testing::ValuesIn(kParents),
                         [](const ::testing::TestParamInfo<Pose>& i) { return i.param.name; });

// The one-walk pose the physics reads must be exactly what the three getters give, at
// every depth of a chain built from all the parent poses above (one deeper than the walk's
// own limit too), or physics would drift from what the rest of the game sees.
TEST(Transform, WorldPoseEqualsTheGettersBitForBit) {
  Engine engine;
  std::vector<Transform*> chain;
  Transform* parent = nullptr;
  // Depths 0 to 33 make 34 objects, each the only child of the one before.
  for (int depth = 0; depth < 34; ++depth) {
    const Pose& p = kParents[depth % std::size(kParents)];
    GameObject* g = engine.scene.CreateObject("n" + std::to_string(depth), parent);
    // Offsets shrink with depth: at depth 3 the pose {2, -1, 7} is divided by 4 and gives {0.5,
    // -0.25, 1.75}.
    g->transform.localPosition = p.position * (1.0f / static_cast<float>(depth + 1));
    g->transform.SetLocalEulerAngles(p.euler);
    // Only each third level scales. As 3 and 5 share no factor, depths 0, 3, 6, 9 and 12 take
    // poses 0, 3, 1, 4 and 2, so each pose's scale gets its turn, with unscaled levels between.
    g->transform.localScale = depth % 3 == 0 ? p.scale : Vec3::One();
    parent = &g->transform;
    chain.push_back(parent);
  }
  for (size_t i = 0; i < chain.size(); ++i) {
    SCOPED_TRACE(i);
    const Transform& t = *chain[i];
    const WorldPose w = t.worldPose();
    const Vec3 p = t.position(), s = t.lossyScale();
    const Quat q = t.rotation();
    // Plain == on purpose: Near would let through the small rounding differences this test exists
    // to catch. For the rotation, even -q in place of q fails here.
    EXPECT_TRUE(w.position.x == p.x && w.position.y == p.y && w.position.z == p.z);
    EXPECT_TRUE(w.rotation.x == q.x && w.rotation.y == q.y && w.rotation.z == q.z &&
                w.rotation.w == q.w);
    EXPECT_TRUE(w.scale.x == s.x && w.scale.y == s.y && w.scale.z == s.z);
  }
}

// World values are kept between calls: a change anywhere up the chain (a local value of
// the object, its parent or grandparent, or the parent itself) must show at once, and the
// kept values must equal the matrices'.
TEST(Transform, KeptWorldValuesFollowEveryChangeUpTheChain) {
  Engine engine;
  Scene& s = engine.scene;
  GameObject* top = s.CreateObject("top");
  GameObject* mid = s.CreateObject("mid", &top->transform);
  GameObject* leaf = s.CreateObject("leaf", &mid->transform);
  GameObject* elsewhere = s.CreateObject("elsewhere");
  elsewhere->transform.localPosition = {0, 9, 0};
  leaf->transform.localPosition = {1, 0, 0};
  mid->transform.localPosition = {0, 0, 2};
  struct Change {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; the objects come in
    // as arguments.
    void (*apply)(GameObject& top, GameObject& mid, GameObject& leaf, GameObject& elsewhere);
  };
  // The changes add up, each starting from the state the last one left, so their order matters.
  const Change changes[] = {
      {"leaf moves",
       [](GameObject&, GameObject&, GameObject& l, GameObject&) {
         l.transform.localPosition = {2, 1, 0};
       }},
      {"mid turns",
       [](GameObject&, GameObject& m, GameObject&, GameObject&) {
         // Turning mid swings the leaf's offset {2, 1, 0} to {0, 1, -2}. Added to mid's {0, 0, 2},
         // this moves the leaf from {2, 1, 2} to {0, 1, 0}.
         m.transform.SetLocalEulerAngles({0, 90, 0});
       }},
      {"top moves",
       [](GameObject& t, GameObject&, GameObject&, GameObject&) {
         t.transform.localPosition += Vec3{3, 0, 0};
       }},
      {"top grows",
       [](GameObject& t, GameObject&, GameObject&, GameObject&) {
         // The leaf is then at {0, 1, 0} in top's space, so this scale leaves its world position
         // at {3, 1, 0}. Only the scale and stamp checks can notice a stale value here.
         t.transform.localScale = {2, 1, 3};
       }},
      {"leaf turns",
       [](GameObject&, GameObject&, GameObject& l, GameObject&) {
         l.transform.SetLocalEulerAngles({30, 0, 10});
       }},
      {"mid moves to another parent",
       [](GameObject&, GameObject& m, GameObject&, GameObject& e) {
         // With false the local values stay, so the leaf jumps to {0, 10, 0} under the new parent
         // and loses top's scale.
         m.transform.SetParent(&e.transform, false);
       }},
      {"new parent moves",
       [](GameObject&, GameObject&, GameObject&, GameObject& e) {
         // Reaches the leaf only because the step before put mid under this object.
         e.transform.localPosition = {-1, -1, -1};
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    (void)leaf->transform.worldPose();  // kept
    // Taken after worldPose has brought the kept values up to date, so a different stamp later can
    // come only from the change.
    const uint64_t stamp = leaf->transform.worldStamp();
    c.apply(*top, *mid, *leaf, *elsewhere);
    const Transform& t = leaf->transform;
    EXPECT_TRUE(Near(t.position(), t.localToWorldMatrix().MultiplyPoint({0, 0, 0})));
    Quat rotation = t.localRotation;
    Vec3 scale = t.localScale;
    // Rebuilds rotation and scale from the local values alone, climbing to the root. Each ancestor
    // multiplies from the left, so the result owes nothing to any kept world value.
    for (const Transform* p = t.parent(); p; p = p->parent()) {
      rotation = p->localRotation * rotation;
      scale = Scale(p->localScale, scale);
    }
    EXPECT_TRUE(SameRotation(t.rotation(), rotation));
    EXPECT_TRUE(Near(t.lossyScale(), scale));
    // The stamp must differ even when the position does not, as when the leaf only turns.
    EXPECT_NE(leaf->transform.worldStamp(), stamp);
  }
  // Nothing changed: the same kept values.
  const uint64_t stamp = leaf->transform.worldStamp();
  // Reading the stamp must not itself advance it, or whoever compares stamps would see a change at
  // each look.
  EXPECT_EQ(leaf->transform.worldStamp(), stamp);
}

// Activity is kept between calls too: a parent switched off, or a move under an inactive
// object, must reach every child at once.
TEST(GameObject, KeptActivityFollowsParentsAndMoves) {
  Engine engine;
  Scene& s = engine.scene;
  GameObject* top = s.CreateObject("top");
  GameObject* mid = s.CreateObject("mid", &top->transform);
  GameObject* leaf = s.CreateObject("leaf", &mid->transform);
  GameObject* off = s.CreateObject("off");
  off->SetActive(false);
  struct Step {
    const char* name;
    void (*apply)(GameObject& top, GameObject& mid, GameObject& off);
    // Expected for the leaf after this step. The leaf's own flag is not touched, so each false
    // comes from an ancestor.
    bool leafActive;
  };
  // Steps run in sequence on the same objects: each off is undone before the next, so only one
  // ancestor at a time holds the leaf inactive.
  const Step steps[] = {
      {"all on", [](GameObject&, GameObject&, GameObject&) {}, true},
      {"top off", [](GameObject& t, GameObject&, GameObject&) { t.SetActive(false); }, false},
      {"top on", [](GameObject& t, GameObject&, GameObject&) { t.SetActive(true); }, true},
      {"mid off", [](GameObject&, GameObject& m, GameObject&) { m.SetActive(false); }, false},
      {"mid on", [](GameObject&, GameObject& m, GameObject&) { m.SetActive(true); }, true},
      {"mid under an inactive object",
       [](GameObject&, GameObject& m, GameObject& o) { m.transform.SetParent(&o.transform); },
       false},
      {"that object on", [](GameObject&, GameObject&, GameObject& o) { o.SetActive(true); }, true},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.name);
    st.apply(*top, *mid, *off);
    // The first call has to notice the change; the second must give the same answer when nothing
    // has happened in between.
    EXPECT_EQ(leaf->activeInHierarchy(), st.leafActive);
    EXPECT_EQ(leaf->activeInHierarchy(), st.leafActive);  // the kept answer
  }
  // A child made under an inactive parent starts inactive.
  off->SetActive(false);
  EXPECT_FALSE(s.CreateObject("late", &off->transform)->activeInHierarchy());
}

// A turned child under a stretched parent is sheared: the point functions must follow the
// same matrices as the renderer, not an approximation per axis.
TEST(Transform, PointsUnderAStretchedParentFollowTheMatrices) {
  Engine engine;
  GameObject* g = engine.scene.CreateObject("grand");
  g->transform.localScale = {1, 3, 1};
  GameObject* p = engine.scene.CreateObject("parent", &g->transform);
  p->transform.localPosition = {1, 0, 0};
  p->transform.SetLocalEulerAngles({0, 0, 45});
  GameObject* c = engine.scene.CreateObject("child", &p->transform);
  c->transform.localPosition = {1, 0, 0};
  Transform& pt = p->transform;

  // Sine and cosine of 45 degrees, about 0.707.
  const float h = std::sqrt(0.5f);
  // In the grandparent's space the child is at {1 + h, h, 0}, and the stretch then triples y:
  // about {1.707, 2.121, 0}. Scaling along the parent's own axes before turning would leave y at
  // 0.707.
  EXPECT_TRUE(Near(c->transform.position(), {1 + h, 3 * h, 0}));
  EXPECT_TRUE(
      Near(c->transform.position(), c->transform.localToWorldMatrix().MultiplyPoint({0, 0, 0})));
  const Vec3 points[] = {{1, 0, 0}, {0, 1, 0}, {2, -3, 4}};
  for (Vec3 v : points) {
    EXPECT_TRUE(Near(pt.TransformPoint(v), pt.localToWorldMatrix().MultiplyPoint(v)));
    // The inverse has to undo the shear too; dividing by a scale per axis would not bring the
    // point back.
    EXPECT_TRUE(Near(pt.InverseTransformPoint(pt.TransformPoint(v)), v));
    c->transform.SetPosition(v);
    EXPECT_TRUE(Near(c->transform.position(), v));
  }
}

TEST(Transform, ZeroScaleParentGivesFiniteValues) {
  Engine engine;
  GameObject* p = engine.scene.CreateObject("p");
  // Flattens x, so the parent's matrix has no inverse and a plain division by the scale would give
  // infinity or NaN.
  p->transform.localScale = {0, 1, 1};
  GameObject* c = engine.scene.CreateObject("c", &p->transform);
  c->transform.SetPosition({3, 4, 5});
  Vec3 local = c->transform.localPosition;
  EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
  // The wanted x of 3 cannot be reached, since each local x lands on 0. The other two axes must
  // still arrive exactly where asked.
  EXPECT_TRUE(Near(c->transform.position(), {0, 4, 5}));
}

struct ReparentCase {
  const char* name;
  bool worldPositionStays;
};

// Failure messages name the case.
void PrintTo(const ReparentCase& c, std::ostream* os) { *os << c.name; }

class Reparent : public ::testing::TestWithParam<ReparentCase> {};

// Scales are uniform here, so a world pose can be kept in full. When the world stays, the object
// at about {4.33, 1, -2.5} gets local position {1.25, 0.5, 1.665}, a local turn of -50 degrees
// about Y and local scale 1.5.
TEST_P(Reparent, KeepsWorldOrLocalValues) {
  Engine engine;
  GameObject* from = engine.scene.CreateObject("from");
  from->transform.localPosition = {0, 1, 0};
  from->transform.SetLocalEulerAngles({0, 30, 0});
  GameObject* to = engine.scene.CreateObject("to");
  to->transform.localPosition = {1, 0, 0};
  to->transform.SetLocalEulerAngles({0, 90, 0});
  to->transform.localScale = {2, 2, 2};
  GameObject* o = engine.scene.CreateObject("o", &from->transform);
  o->transform.localPosition = {5, 0, 0};
  o->transform.SetLocalEulerAngles({0, 10, 0});
  o->transform.localScale = {3, 3, 3};
  Transform& t = o->transform;

  // Copies taken before the move, as t itself changes below.
  const Vec3 worldPos = t.position(), worldScale = t.lossyScale();
  const Quat worldRot = t.rotation();
  const Vec3 localPos = t.localPosition, localScale = t.localScale;
  const Quat localRot = t.localRotation;

  t.SetParent(&to->transform, GetParam().worldPositionStays);
  EXPECT_EQ(t.parent(), &to->transform);
  // The old parent must let go of the child as well, or it would be listed under two parents.
  EXPECT_EQ(from->transform.childCount(), 0);
  EXPECT_EQ(to->transform.GetChild(0), &t);
  if (GetParam().worldPositionStays) {
    EXPECT_TRUE(Near(t.position(), worldPos));
    EXPECT_TRUE(SameRotation(t.rotation(), worldRot));
    EXPECT_TRUE(Near(t.lossyScale(), worldScale));
  } else {
    EXPECT_EQ(t.localPosition, localPos);
    EXPECT_EQ(t.localRotation, localRot);
    EXPECT_EQ(t.localScale, localScale);
  }

  // A null parent makes the object a root, and it joins the end of the root list, after "from" and
  // "to".
  t.SetParent(nullptr, GetParam().worldPositionStays);
  EXPECT_EQ(t.parent(), nullptr);
  EXPECT_EQ(engine.scene.RootTransforms().back(), &t);
}

INSTANTIATE_TEST_SUITE_P(Transform, Reparent,
                         ::testing::Values(ReparentCase{"WorldStays", true},
                                           ReparentCase{"LocalStays", false}),
                         [](const ::testing::TestParamInfo<ReparentCase>& i) {
                           return i.param.name;
                         });

TEST(Transform, ReparentingBelowItselfIsRefused) {
  Engine engine;
  GameObject* a = engine.scene.CreateObject("a");
  GameObject* b = engine.scene.CreateObject("b", &a->transform);
  GameObject* c = engine.scene.CreateObject("c", &b->transform);
  // Both calls would close a loop: a under its own grandchild, then a under itself. They must
  // leave the tree as it was, since a walk up the parents of a looped chain would never end.
  a->transform.SetParent(&c->transform);
  a->transform.SetParent(&a->transform);
  EXPECT_EQ(a->transform.parent(), nullptr);
  EXPECT_EQ(c->transform.parent(), &b->transform);
  // Holds for a grandchild, not just a direct child, and not the other way round.
  EXPECT_TRUE(c->transform.IsChildOf(a->transform));
  EXPECT_FALSE(a->transform.IsChildOf(c->transform));
  EXPECT_EQ(&c->transform.root(), &a->transform);
}

// Moving an object out of an inactive parent enables it; its OnEnable must already see the
// world position it keeps.
TEST(Transform, EnableHookAfterReparentSeesTheKeptWorldPosition) {
  struct Probe : Behaviour {
    std::vector<Vec3> seen;
    void OnEnable() override { seen.push_back(transform().position()); }
  };
  Engine engine;
  GameObject* hidden = engine.scene.CreateObject("hidden");
  hidden->transform.localPosition = {1, 0, 0};
  hidden->SetActive(false);
  GameObject* shown = engine.scene.CreateObject("shown");
  shown->transform.localPosition = {10, 0, 0};
  GameObject* o = engine.scene.CreateObject("o", &hidden->transform);
  o->transform.localPosition = {4, 0, 0};
  Probe* probe = o->AddComponent<Probe>();
  // Adding a component under an inactive parent does not run OnEnable, so whatever is recorded
  // later comes from the move.
  ASSERT_TRUE(probe->seen.empty());
  // The world position is 1 + 4 = 5, so the local x becomes -5 under the parent at 10. If the hook
  // ran before that rewrite, it would see 10 + 4 = 14.
  o->transform.SetParent(&shown->transform, true);
  // Enabled exactly once. ASSERT stops the test here, as the next line reads the first entry.
  ASSERT_EQ(probe->seen.size(), 1u);
  EXPECT_TRUE(Near(probe->seen[0], {5, 0, 0}));
}

TEST(Transform, MovesTurnsAndLooks) {
  Engine engine;
  Transform& t = engine.scene.CreateObject("t")->transform;
  t.SetEulerAngles({0, 90, 0});
  t.Translate({0, 0, 2});  // along its own forward, which is +X
  EXPECT_TRUE(Near(t.position(), {2, 0, 0}));
  // World space ignores the object's turn, so z grows and not x.
  t.Translate({0, 0, 2}, Space::World);
  EXPECT_TRUE(Near(t.position(), {2, 0, 2}));
  t.Rotate({0, 90, 0});
  EXPECT_TRUE(Near(t.forward(), {0, 0, -1}));
  // Half a turn about Y can also be written as {180, 0, 180}; this pins down the form that is
  // returned.
  EXPECT_TRUE(Near(t.eulerAngles(), {0, 180, 0}));
  // The target is straight above, parallel to the usual up direction, so only forward is checked.
  t.LookAt({2, 5, 2});
  EXPECT_TRUE(Near(t.forward(), {0, 1, 0}));
  t.SetPosition({0, 0, 0});
  t.LookAt({3, 0, 4});
  // {3, 0, 4} has length 5, hence {0.6, 0, 0.8}.
  EXPECT_TRUE(Near(t.forward(), {0.6f, 0, 0.8f}));
  EXPECT_TRUE(Near(t.up(), {0, 1, 0}));
  EXPECT_TRUE(Near(t.TransformDirection({0, 0, 1}), t.forward()));
  EXPECT_TRUE(Near(t.InverseTransformDirection(t.forward()), {0, 0, 1}));
}

TEST(Transform, SiblingOrder) {
  Engine engine;
  GameObject* p = engine.scene.CreateObject("p");
  std::vector<GameObject*> kids;
  for (const char* n : {"a", "b", "c"}) kids.push_back(engine.scene.CreateObject(n, &p->transform));
  auto names = [&] {
    std::string s;
    // Joins the names in child order, so one string compare checks the whole order.
    for (Transform* t : p->transform.children()) s += t->gameObject().name;
    return s;
  };
  EXPECT_EQ(names(), "abc");
  kids[2]->transform.SetAsFirstSibling();
  EXPECT_EQ(names(), "cab");
  kids[2]->transform.SetAsLastSibling();
  EXPECT_EQ(names(), "abc");
  // The index is the place after the move: "a" leaves slot 0 and lands in slot 1, behind "b".
  kids[0]->transform.SetSiblingIndex(1);
  EXPECT_EQ(names(), "bac");
  EXPECT_EQ(kids[0]->transform.GetSiblingIndex(), 1);
  // Out-of-range indices, past the end or negative, give null.
  EXPECT_EQ(p->transform.GetChild(3), nullptr);
  EXPECT_EQ(p->transform.GetChild(-1), nullptr);
  // Roots have a sibling index too; p is the only one, so it is 0.
  EXPECT_EQ(p->transform.GetSiblingIndex(), 0);
}

// [SECTION] finding

class Finding : public ::testing::Test {
 public:
  void SetUp() override {
    Scene& s = engine.scene;
    root = s.CreateObject("root");
    a = s.CreateObject("a", &root->transform);
    b = s.CreateObject("b", &a->transform);
    GameObject* hiddenBranch = s.CreateObject("x", &root->transform);
    // Made before the visible "dup" and earlier in the tree, so a search that forgot to skip
    // inactive objects would return this one first.
    hiddenDup = s.CreateObject("dup", &hiddenBranch->transform);
    // Switches off only the branch: the "dup" below keeps its own flag but is inactive through its
    // parent.
    hiddenBranch->SetActive(false);
    other = s.CreateObject("other");
    dup = s.CreateObject("dup", &other->transform);
    b->tag = "Target";
    dup->tag = "Target";
    hiddenDup->tag = "Target";
  }
  Engine engine;
  // Not owned here: the scene holds the objects, and SetUp fills the pointers before each test.
  // They are public because the case table below takes pointers to these members, which protected
  // access would refuse.
  GameObject *root, *a, *b, *other, *dup, *hiddenDup;
};

TEST_F(Finding, ByPathPassesInactiveObjectsAndByNameDoesNot) {
  Scene& s = engine.scene;
  struct Case {
    const char* query;
    // A pointer to a member, resolved against the running fixture with this->*, so the table names
    // a field rather than an object.
    GameObject* Finding::*expected;
  };
  const Case cases[] = {
      {"root", &Finding::root},     {"root/a/b", &Finding::b},
      {"/root/a", &Finding::a},     {"root/x/dup", &Finding::hiddenDup},
      {"dup", &Finding::dup},       {"b", &Finding::b},
      {"other/dup", &Finding::dup},
  };
  // A query with a slash walks child by child and passes inactive objects; a bare name skips them.
  // So "root/x/dup" gives the hidden one and "dup" the visible one.
  for (const Case& c : cases) EXPECT_EQ(s.Find(c.query), this->*c.expected) << c.query;
  // "root/b" fails because b is a grandchild and no level may be skipped; "x" fails because a bare
  // name passes over inactive objects; "root//a" fails on its empty part.
  for (const char* missing : {"nobody", "root/b", "root/a/b/c", "x", "root//a"})
    EXPECT_EQ(s.Find(missing), nullptr) << missing;

  EXPECT_EQ(s.FindByName("x"), nullptr);
  EXPECT_NE(s.FindByName("x", true), nullptr);
  // The path starts at the children of this transform, so its own name is left out.
  EXPECT_EQ(root->transform.Find("a/b"), &b->transform);
  EXPECT_EQ(root->transform.Find("x/dup"), &hiddenDup->transform);
  EXPECT_EQ(root->transform.Find("a/zzz"), nullptr);
}

TEST_F(Finding, ByTagSkipsInactiveAndDestroyedObjects) {
  Scene& s = engine.scene;
  EXPECT_EQ(s.FindWithTag("Target"), b);
  // Tree order, with the inactive "dup" left out although it carries the tag.
  EXPECT_EQ(s.FindGameObjectsWithTag("Target"), (std::vector<GameObject*>{b, dup}));
  EXPECT_TRUE(b->CompareTag("Target"));
  // Destroy only marks the object until FlushDestroyed, yet the search must pass over it already
  // and go on to the next match.
  s.Destroy(b);  // leaving at the end of the frame: not found any more
  EXPECT_EQ(s.FindWithTag("Target"), dup);
  s.FlushDestroyed();
  EXPECT_EQ(s.Find("root/a/b"), nullptr);
  EXPECT_EQ(s.FindWithTag("Nothing"), nullptr);
}

TEST_F(Finding, ComponentsByType) {
  struct Marker : Behaviour {};
  struct Special : Marker {};
  Marker* onB = b->AddComponent<Marker>();
  Special* onHidden = hiddenDup->AddComponent<Special>();
  Marker* onRoot = root->AddComponent<Marker>();
  Scene& s = engine.scene;

  EXPECT_EQ(s.FindObjectOfType<Marker>(), onRoot);
  // The order follows the tree, not the adding: the root's marker was added last but comes first.
  EXPECT_EQ(s.FindObjectsOfType<Marker>(), (std::vector<Marker*>{onRoot, onB}));
  // Special counts as a Marker because it derives from it, so the hidden one joins once inactive
  // objects are asked for.
  EXPECT_EQ(s.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{onRoot, onB, onHidden}));
  EXPECT_EQ(s.FindObjectOfType<Special>(), nullptr);
  EXPECT_EQ(s.FindObjectOfType<Special>(true), onHidden);
  EXPECT_EQ(a->GetComponentInChildren<Marker>(), onB);
  // The upward search begins at the object itself, so b's own marker wins over the root's.
  EXPECT_EQ(b->GetComponentInParent<Marker>(), onB);
  // With no marker on a, the climb goes on to the root.
  EXPECT_EQ(a->GetComponentInParent<Marker>(), onRoot);
  EXPECT_EQ(root->GetComponentsInChildren<Special>(), (std::vector<Special*>{}));
  EXPECT_EQ(root->GetComponentsInChildren<Special>(true), (std::vector<Special*>{onHidden}));
  // The bare type name, without the test function or namespace the struct is declared in.
  EXPECT_EQ(onB->TypeName(), "Marker");
}

TEST_F(Finding, MessagesReachEveryComponentThatBindsTheOperation) {
  struct Listener : Behaviour {};
  Listener* l1 = a->AddComponent<Listener>();
  Listener* l2 = a->AddComponent<Listener>();
  // A third listener that binds nothing: it must be passed over without stopping the message or
  // adding a call.
  a->AddComponent<Listener>();
  std::vector<int> calls;
  l1->BindOperation("Hit", [&] { calls.push_back(1); });
  l2->BindOperation("Hit", [&] { calls.push_back(2); });
  l2->BindOperation("Hit", [&] { calls.push_back(3); });  // rebinding replaces
  EXPECT_TRUE(a->SendMessage("Hit"));
  // Runs in the order the components were added. The second listener gives only 3, as its first
  // binding is gone.
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  // False tells the caller that no component had the operation bound.
  EXPECT_FALSE(a->SendMessage("Miss"));
  EXPECT_FALSE(l1->CallOperation("Miss"));
}

}  // namespace
}  // namespace zd
