// Contacts delivered to behaviours on game objects, and rays through the camera.
#include <gtest/gtest.h>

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

TEST_F(ContactsTest, SolidPairsReportCollisions) {
  a->GetComponent<Collider>()->isTrigger = false;
  a->GetComponent<Collider>()->Refresh();
  EXPECT_EQ(Step(), (Log{"a>hit:b", "b>hit:a"}));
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
