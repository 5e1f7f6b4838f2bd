// Objects made again in the memory of destroyed ones: each copy is a fresh object, and
// what pointed at the old one (handles, its pending timer) never reaches the new one.
#include "platform/block_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace zd {
namespace {

// The initial values here are what a fresh copy must show again. The two counters tell a component
// that was set up once from one that carries over counts from an earlier life.
class Spark : public Behaviour {
 public:
  int hits = 0;
  float heat = 1.5f;
  int starts = 0;
  int enables = 0;
  void OnEnable() override { ++enables; }
  void Start() override { ++starts; }
};

struct FirstLife {
  const char* name;
  // What the first copy goes through before it is destroyed.
  std::function<void(Engine&, GameObject&)> live;
};

// Every copy is two objects, a root with a Spark and a child, so destroying one copy frees two
// blocks of the same size for the next to use.
class BlockPoolReuse : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.prefabs.Register("Fx/Spark", [](Scene& s, Transform* parent) {
      GameObject* g = s.CreateObject("Spark", parent);
      g->AddComponent<Spark>();
      s.CreateObject("Glow", &g->transform);
      return g;
    });
  }
  // The position is checked again on the second copy, which must come from this call and not from
  // where the first one was left.
  GameObject* Copy() { return engine.Instantiate("Fx/Spark", {1, 2, 3}, Quat::Identity()); }
  // One frame is enough both to run a pending Start and to flush the objects destroyed before it.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
  Engine engine;
};

// Each case makes a copy, changes it in one way, destroys it and makes another in the same memory.
// Every field is then compared with the prefab's values, so whatever the first life changed would
// show if it leaked through.
TEST_F(BlockPoolReuse, ACopyInReusedMemoryIsFreshWhateverTheLastOneWentThrough) {
  const std::vector<FirstLife> cases = {
      {"untouched", [](Engine&, GameObject&) {}},
      {"moved, turned, scaled and renamed",
       [](Engine&, GameObject& g) {
         g.transform.SetPosition({9, 9, 9});
         g.transform.SetRotation(Quat::Euler(0, 90, 0));
         g.transform.localScale = {2, 2, 2};
         g.name = "Renamed";
         g.tag = "Player";
         g.layer = 5;
       }},
      {"switched off", [](Engine&, GameObject& g) { g.SetActive(false); }},
      {"its fields changed",
       [](Engine&, GameObject& g) {
         Spark* s = g.GetComponent<Spark>();
         s->hits = 7;
         s->heat = -3;
       }},
      {"its child switched off and a component added",
       [](Engine&, GameObject& g) {
         g.transform.children().front()->gameObject().SetActive(false);
         // A second Spark on the same object; the new copy must have exactly one again.
         g.AddComponent<Spark>()->hits = 4;
       }},
      {"put under another object",
       [](Engine& e, GameObject& g) {
         GameObject* holder = e.scene.CreateObject("Holder");
         holder->transform.SetPosition({5, 0, 0});
         g.transform.SetParent(&holder->transform);
       }},
  };
  for (const FirstLife& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* first = Copy();
    Step();
    c.live(engine, *first);
    // Addresses are noted while the objects are alive and are only compared later, never followed.
    // Both are listed because the new root may land in the block of either the old root or the old
    // child.
    const std::vector<const void*> firstMemory = {
        first, &first->transform.children().front()->gameObject()};
    Handle<GameObject> oldObject(first);
    Handle<Spark> oldSpark(first->GetComponent<Spark>());
    // Destroy only marks the object. The frame after it releases the memory, and only then can the
    // next copy take it.
    engine.Destroy(first);
    Step();
    ASSERT_TRUE(oldObject.IsNone());

    GameObject* again = Copy();
    ASSERT_NE(std::find(firstMemory.begin(), firstMemory.end(), again), firstMemory.end())
        << "the memory was not reused";
    // Handles of the old life stay none: the new life has a new generation.
    EXPECT_TRUE(oldObject.IsNone());
    EXPECT_TRUE(oldSpark.IsNone());
    EXPECT_NE(Handle<GameObject>(again).id(), oldObject.id());

    EXPECT_EQ(again->name, "Spark");
    EXPECT_EQ(again->tag, "Untagged");
    EXPECT_EQ(again->layer, 0);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform.parent(), nullptr);
    EXPECT_EQ(again->transform.position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(again->transform.localScale, Vec3::One());
    ASSERT_EQ(again->transform.children().size(), 1u);
    EXPECT_TRUE(again->transform.children().front()->gameObject().activeInHierarchy());
    EXPECT_EQ(again->GetComponents<Spark>().size(), 1u);
    Spark* s = again->GetComponent<Spark>();
    EXPECT_EQ(s->hits, 0);
    EXPECT_EQ(s->heat, 1.5f);
    // OnEnable has run during Instantiate, while Start waits for the first frame, so the counts
    // are 1 and 0 here and Start reaches 1 after the step.
    EXPECT_EQ(s->enables, 1);
    EXPECT_EQ(s->starts, 0);
    Step();
    EXPECT_EQ(s->starts, 1);
    engine.Destroy(again);
    Step();
  }
}

// The timer would fire after 0.5 s, or 30 frames, but the object is gone after the first. The 60
// frames run later carry the new copy well past that moment, so a timer that went by address would
// destroy it.
TEST_F(BlockPoolReuse, TheOldLifesPendingDestroyDoesNotReachTheNewLife) {
  GameObject* first = Copy();
  const std::vector<const void*> firstMemory = {first,
                                                &first->transform.children().front()->gameObject()};
  engine.Destroy(first, 0.5f);  // a timer that outlives the copy
  engine.Destroy(first);
  Step();
  GameObject* again = Copy();
  ASSERT_NE(std::find(firstMemory.begin(), firstMemory.end(), again), firstMemory.end());
  Handle<GameObject> kept(again);
  Step(60);
  EXPECT_FALSE(kept.IsNone());
}

// Reading the first object after Destroy is valid only until the next frame ends, so its name and
// its mark are checked before the step and it is not touched afterwards.
TEST_F(BlockPoolReuse, AnObjectDestroyedThisFrameKeepsItsMemoryUntilTheFlush) {
  GameObject* first = Copy();
  Step();
  engine.Destroy(first);
  // Still there until the end of the frame, so a copy made now takes other memory.
  GameObject* sameFrame = Copy();
  EXPECT_NE(sameFrame, first);
  EXPECT_EQ(first->name, "Spark");
  EXPECT_TRUE(first->destroying());
  Step();
  EXPECT_FALSE(Handle<GameObject>(sameFrame).IsNone());
}

// The limit is inclusive: a block of exactly kMaxKeptSize is kept and one byte more is not.
TEST(BlockPool, KeepsFreedBlocksBySizeUpToItsLimit) {
  struct Case {
    std::size_t size;
    bool kept;
  };
  const Case cases[] = {{1, true},
                        {16, true},
                        {17, true},
                        {BlockPool::kMaxKeptSize, true},
                        {BlockPool::kMaxKeptSize + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    void* p = BlockPool::Take(c.size);
    // Counted after Take, since taking may itself use up a kept block. Only the Give below can
    // then change the number.
    const std::size_t before = BlockPool::KeptCount(c.size);
    BlockPool::Give(p, c.size);
    EXPECT_EQ(BlockPool::KeptCount(c.size), before + (c.kept ? 1 : 0));
    void* q = BlockPool::Take(c.size);
    if (c.kept) {
      // The block given back last is handed out first. For a size that is not kept the address is
      // left open, as the system may return any.
      EXPECT_EQ(q, p);
    }
    BlockPool::Give(q, c.size);
  }
  // A burst beyond the per-size limit goes back to the system.
  const std::size_t size = 512;
  const std::size_t limit = BlockPool::kMaxKeptBytesPerSize / size;
  std::vector<void*> burst;
  // All blocks are taken before any is given back; alternating the two would reuse one block and
  // never reach the limit. Of the limit + 10 returned, the last ten find the pool full.
  for (std::size_t i = 0; i < limit + 10; ++i) burst.push_back(BlockPool::Take(size));
  for (void* p : burst) BlockPool::Give(p, size);
  EXPECT_EQ(BlockPool::KeptCount(size), limit);
}

}  // namespace
}  // namespace zd
