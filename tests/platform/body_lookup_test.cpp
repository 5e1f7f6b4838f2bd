// The two shortcuts of the physics step: a pose set again unchanged keeps what was placed,
// and GetComponent<Rigidbody> answers from the owner's mark and the exact type.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"
#include "platform/physics_world.h"

namespace zd {
namespace {

BodyDef Box(Vec3 pos) {
  BodyDef d = DefaultBodyDef();
  d.shape = ShapeDef::Box({}, {1, 1, 1});
  d.position = pos;
  return d;
}

std::vector<ContactPhase> Phases(const PhysicsWorld& w) {
  std::vector<ContactPhase> out;
  for (const ContactEvent& e : w.Events()) out.push_back(e.phase);
  return out;
}

// A body moved between steps and put back where the last step saw it: the queries and the
// next step must see it where it is now, whichever of the poses was set last.
TEST(UnchangedPose, MovedAndPutBackBetweenStepsIsSeenWhereItIs) {
  PhysicsWorld w;
  PhysicsBodyId a = w.CreateBody(Box({0, 0, 0}));
  PhysicsBodyId b = w.CreateBody(Box({0.5f, 0, 0}));
  w.Step(0.02f);
  ASSERT_EQ(Phases(w), std::vector<ContactPhase>{ContactPhase::Begin});

  w.SetPose(a, {20, 0, 0}, {}, {1, 1, 1});
  EXPECT_FALSE(w.Raycast({-5, 0, 0}, {1, 0, 0}, 4.4f));
  w.SetPose(a, {0, 0, 0}, {}, {1, 1, 1});
  auto hit = w.Raycast({-5, 0, 0}, {1, 0, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, a);
  EXPECT_FLOAT_EQ(hit->distance, 4.5f);
  w.Step(0.02f);
  EXPECT_EQ(Phases(w), std::vector<ContactPhase>{ContactPhase::Stay});

  // Set again unchanged, step after step: still there for contacts and queries.
  for (int i = 0; i < 3; ++i) {
    w.SetPose(a, {0, 0, 0}, {}, {1, 1, 1});
    w.SetPose(b, {0.5f, 0, 0}, {}, {1, 1, 1});
    w.Step(0.02f);
    EXPECT_EQ(Phases(w), std::vector<ContactPhase>{ContactPhase::Stay});
  }
  EXPECT_EQ(w.OverlapSphere({-0.3f, 0, 0}, 0.1f), std::vector<PhysicsBodyId>{a});

  // Moved away and left there: the pair ends and the old place is empty.
  w.SetPose(a, {20, 0, 0}, {}, {1, 1, 1});
  w.Step(0.02f);
  EXPECT_EQ(Phases(w), std::vector<ContactPhase>{ContactPhase::End});
  EXPECT_TRUE(w.OverlapSphere({-0.4f, 0, 0}, 0.05f).empty());
  EXPECT_NEAR(w.Bounds(a).min.x, 19.5f, 1e-4f);
}

class Marker : public Behaviour {};

class BodyLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Build([&](Scene& s) {
      root = s.CreateObject("root");
      root->AddComponent<Marker>();
      root->AddComponent<BoxCollider>();
      body = root->AddComponent<Rigidbody>();  // after other components
      child = s.CreateObject("child");
      child->transform.SetParent(&root->transform, false);
      child->AddComponent<SphereCollider>();
      plain = s.CreateObject("plain");
      plain->AddComponent<Marker>();
      plain->AddComponent<BoxCollider>();
      return root;
    });
  }
  Engine engine;
  GameObject* root = nullptr;
  GameObject* child = nullptr;
  GameObject* plain = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(BodyLookupTest, FindsTheBodyOnItsObjectAndFromChildrenOnly) {
  EXPECT_EQ(root->GetComponent<Rigidbody>(), body);
  EXPECT_EQ(child->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(child->GetComponentInParent<Rigidbody>(), body);
  EXPECT_EQ(child->GetComponent<SphereCollider>()->attachedRigidbody(), body);
  EXPECT_EQ(plain->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(plain->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(root->GetComponents<Rigidbody>(), std::vector<Rigidbody*>{body});
  EXPECT_EQ(root->GetComponentsInChildren<Rigidbody>(), std::vector<Rigidbody*>{body});
  // The other lookups still go by the class hierarchy.
  EXPECT_EQ(root->GetComponents<Collider>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Collider>().size(), 2u);
}

TEST_F(BodyLookupTest, ABodyAddedLaterIsFoundAndADestroyedOneGoesWithTheFrame) {
  Rigidbody* late = plain->AddComponent<Rigidbody>();
  EXPECT_EQ(plain->GetComponent<Rigidbody>(), late);
  engine.Destroy(body);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(root->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(child->GetComponentInParent<Rigidbody>(), nullptr);
  EXPECT_EQ(plain->GetComponent<Rigidbody>(), late);
}

}  // namespace
}  // namespace zd
