// Contacts delivered to behaviours on game objects, and rays through the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace zd {
namespace {

struct Recorder : Behaviour {
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider& o) override {
    log->push_back(gameObject().name + ">enter:" + o.gameObject().name);
  }
  void OnTriggerStay(Collider& o) override {
    log->push_back(gameObject().name + ">stay:" + o.gameObject().name);
  }
  void OnTriggerExit(Collider& o) override {
    log->push_back(gameObject().name + ">exit:" + o.gameObject().name);
  }
  void OnCollisionEnter(const Collision& c) override {
    log->push_back(gameObject().name + ">hit:" + c.gameObject->name);
  }
};

class ContactsTest : public ::testing::Test {
 protected:
  Engine engine;
  std::vector<std::string> log;
  GameObject* a = nullptr;
  GameObject* b = nullptr;

  void SetUp() override {
    engine.Build([&](Scene& s) {
      a = s.CreateObject("a");
      a->AddComponent<BoxCollider>()->isTrigger = true;
      a->AddComponent<Recorder>()->log = &log;
      b = s.CreateObject("b");
      b->transform.localPosition = {0.5f, 0, 0};
      b->AddComponent<SphereCollider>();
      b->AddComponent<Recorder>()->log = &log;
      return a;
    });
  }
  // Runs exactly one fixed step (and one frame) and returns what it logged.
  std::vector<std::string> Step() {
    log.clear();
    engine.Frame(engine.time.fixedDeltaTime);
    return log;
  }
};

using Log = std::vector<std::string>;

TEST_F(ContactsTest, BeginStayEndAsShapesMoveApart) {
  EXPECT_EQ(Step(), (Log{"a>enter:b", "b>enter:a"}));
  EXPECT_EQ(Step(), (Log{"a>stay:b", "b>stay:a"}));
  b->transform.localPosition = {5, 0, 0};
  EXPECT_EQ(Step(), (Log{"a>exit:b", "b>exit:a"}));
  EXPECT_EQ(Step(), Log{});
}

TEST_F(ContactsTest, DisabledColliderEndsOnceWithoutStrayStay) {
  Step();
  b->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_EQ(Step(), (Log{"a>exit:b", "b>exit:a"}));
  EXPECT_EQ(Step(), Log{});
  b->GetComponent<Collider>()->SetEnabled(true);
  EXPECT_EQ(Step(), (Log{"a>enter:b", "b>enter:a"}));
}

TEST_F(ContactsTest, DeactivatedObjectEndsItsContactsAndHearsNothing) {
  Step();
  b->SetActive(false);
  EXPECT_EQ(Step(), (Log{"a>exit:b"}));
  EXPECT_EQ(Step(), Log{});
}

TEST_F(ContactsTest, DestroyedObjectLeavesNoStayBehind) {
  Step();
  engine.Destroy(b);
  Step();  // the destroy lands at the end of this frame, after its physics
  EXPECT_EQ(Step(), Log{});
  EXPECT_EQ(Step(), Log{});
}

// Destroyed objects' memory is reused for new ones: a new object where the old one stood
// begins contacts of its own, it does not go on with the old one's.
TEST_F(ContactsTest, AnObjectInTheMemoryOfADestroyedOneBeginsItsOwnContacts) {
  Step();
  const std::vector<const void*> oldMemory = {b, b->GetComponent<SphereCollider>(),
                                              b->GetComponent<Recorder>()};
  engine.Destroy(b);
  Step();
  GameObject* again = engine.Build([&](Scene& s) {
    GameObject* g = s.CreateObject("b");
    g->transform.localPosition = {0.5f, 0, 0};
    g->AddComponent<SphereCollider>();
    g->AddComponent<Recorder>()->log = &log;
    return g;
  });
  ASSERT_NE(std::find(oldMemory.begin(), oldMemory.end(), again), oldMemory.end())
      << "the memory was not reused";
  EXPECT_EQ(Step(), (Log{"a>enter:b", "b>enter:a"}));
  EXPECT_EQ(Step(), (Log{"a>stay:b", "b>stay:a"}));
}

TEST_F(ContactsTest, SolidPairsReportCollisions) {
  a->GetComponent<Collider>()->isTrigger = false;
  a->GetComponent<Collider>()->Refresh();
  EXPECT_EQ(Step(), (Log{"a>hit:b", "b>hit:a"}));
}

// Hears beginnings and ends only.
struct EdgeRecorder : Behaviour {
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider& o) override {
    log->push_back(gameObject().name + ">edge-enter:" + o.gameObject().name);
  }
  void OnTriggerExit(Collider& o) override {
    log->push_back(gameObject().name + ">edge-exit:" + o.gameObject().name);
  }
};

// Hears "still touching" through a class it derives from.
struct DerivedRecorder : Recorder {};

// Still touching reaches every behaviour that handles it, through a derived class and on
// a body's object for its child's contacts, and no behaviour that does not.
TEST(PhysicsContacts, StayReachesEveryBehaviourThatHandlesIt) {
  Engine engine;
  std::vector<std::string> log;
  engine.Build([&](Scene& s) {
    GameObject* body = s.CreateObject("body");
    body->AddComponent<Rigidbody>()->isKinematic = true;
    body->AddComponent<Recorder>()->log = &log;
    GameObject* part = s.CreateObject("part", &body->transform);
    part->AddComponent<BoxCollider>()->isTrigger = true;
    part->AddComponent<EdgeRecorder>()->log = &log;
    GameObject* other = s.CreateObject("other");
    other->transform.localPosition = {0.5f, 0, 0};
    other->AddComponent<SphereCollider>();
    other->AddComponent<DerivedRecorder>()->log = &log;
    return body;
  });
  auto step = [&] {
    log.clear();
    engine.Frame(engine.time.fixedDeltaTime);
    return log;
  };
  EXPECT_EQ(step(), (Log{"part>edge-enter:other", "body>enter:other", "other>enter:part"}));
  EXPECT_EQ(step(), (Log{"body>stay:other", "other>stay:part"}));
  EXPECT_EQ(step(), (Log{"body>stay:other", "other>stay:part"}));
}

// The parts of one body (an object with colliders and the colliders below it) never touch
// each other; other objects still touch each part.
TEST(PhysicsContacts, PartsOfOneBodyDoNotTouchEachOther) {
  Engine engine;
  std::vector<std::string> log;
  GameObject *body = nullptr, *part = nullptr, *loose = nullptr;
  engine.Build([&](Scene& s) {
    GameObject* group = s.CreateObject("group");  // no collider: not a body
    body = s.CreateObject("body", &group->transform);
    body->AddComponent<BoxCollider>()->isTrigger = true;
    body->AddComponent<Recorder>()->log = &log;
    part = s.CreateObject("part", &body->transform);
    part->AddComponent<SphereCollider>();
    part->AddComponent<Recorder>()->log = &log;
    loose = s.CreateObject("loose", &group->transform);
    loose->transform.localPosition = {0.4f, 0, 0};
    loose->AddComponent<SphereCollider>()->radius = 0.2f;
    loose->AddComponent<Recorder>()->log = &log;
    return group;
  });
  auto step = [&] {
    log.clear();
    engine.Frame(engine.time.fixedDeltaTime);
    return log;
  };
  EXPECT_EQ(step(),
            (Log{"body>enter:loose", "loose>enter:body", "part>hit:loose", "loose>hit:part"}));
  // Taken out of the body, the part touches it like any other object.
  part->transform.SetParent(nullptr);
  EXPECT_EQ(step(),
            (Log{"body>enter:part", "part>enter:body", "body>stay:loose", "loose>stay:body"}));
}

TEST(PhysicsRays, CameraRayHitsNearestColliderWithinLengthAndMask) {
  Engine engine;
  GameObject *near = nullptr, *far = nullptr;
  engine.Build([&](Scene& s) {
    GameObject* cam = s.CreateObject("cam");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 0, -10};
    cam->AddComponent<Camera>();
    near = s.CreateObject("near");
    near->AddComponent<BoxCollider>();
    near->layer = 3;
    far = s.CreateObject("far");
    far->transform.localPosition = {0, 0, 5};
    far->AddComponent<BoxCollider>();
    return cam;
  });
  Ray ray = Camera::main()->ScreenPointToRay({540, 960});
  auto hit = engine.physics.Raycast(ray, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name, "near");
  EXPECT_NEAR(hit->distance, 9.5f - 0.3f, 1e-3f);  // from the near plane to the box face
  EXPECT_FALSE(engine.physics.Raycast(ray, 5));
  auto masked = engine.physics.Raycast(ray, 100, ~(1u << 3));
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked->collider->gameObject().name, "far");
  // A moved object is seen by the next query without waiting for a physics step.
  near->transform.localPosition = {10, 0, 0};
  EXPECT_EQ(engine.physics.Raycast(ray, 100)->collider->gameObject().name, "far");
}

}  // namespace
}  // namespace zd
