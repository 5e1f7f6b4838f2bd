// The frame order of the lifecycle hooks, checked against a behaviour that records them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"

namespace zd {
namespace {

using Strings = std::vector<std::string>;

// Writes "label.hook" to a shared list and then runs the callback, if one is set. The note comes
// first, so whatever the callback sets off is recorded after the hook that caused it.
class Recorder : public Behaviour {
 public:
  Recorder(Strings* log, std::string label) : log_(log), label_(std::move(label)) {}

  std::function<void()> onUpdate, onDestroy, onAwake, onEnable, onDisable;

  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake();
  }
  void OnEnable() override {
    Note("OnEnable");
    if (onEnable) onEnable();
  }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override {
    Note("OnDisable");
    if (onDisable) onDisable();
  }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy();
  }

 private:
  void Note(const char* hook) { log_->push_back(label_ + "." + hook); }
  // Borrowed, and shared by the recorders of a test: one common list is what shows the order
  // between objects.
  Strings* log_;
  std::string label_;
};

// Counts fixed steps only.
class FixedCounter : public Behaviour {
 public:
  int steps = 0;
  float lastDelta = 0;
  // Combined with the flag at each step, so a single step outside the fixed phase leaves it false
  // for good. With no steps it stays true and proves nothing.
  bool sawFixedFlag = true;
  void FixedUpdate() override {
    ++steps;
    // Read inside the step, where deltaTime must be the fixed step and not the length of the
    // frame.
    lastDelta = Engine::Get().time.deltaTime;
    sawFixedFlag = sawFixedFlag && Engine::Get().time.inFixedStep;
  }
};

// Gives each test a fresh engine and record. A fixed step of 1000 s is never reached by frames of
// 1/60 s, so a test that wants fixed steps sets its own length.
class Lifecycle : public ::testing::Test {
 protected:
  // Fixed steps are covered on their own; here they would only add noise to the records.
  void SetUp() override { engine.time.fixedDeltaTime = 1000; }

  // Outside a batch, Awake and OnEnable are in the log by the time this returns, so tests call
  // Take() to drop them before the part they check. The pointer belongs to the scene and dangles
  // once the object is destroyed.
  Recorder* Make(const std::string& name, Transform* parent = nullptr) {
    GameObject* g = engine.scene.CreateObject(name, parent);
    return g->AddComponent<Recorder>(&log, name);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
  // The record since the last call.
  Strings Take() {
    // Swapping with an empty list also clears the log, so each check sees just what happened since
    // the one before.
    Strings out;
    out.swap(log);
    return out;
  }

  Strings log;  // declared first: the engine's teardown still writes to it
  Engine engine;
};

// [SECTION] frame order

TEST_F(Lifecycle, HooksRunInFrameOrderWithFixedStepsFirst) {
  engine.time.fixedDeltaTime = 0.02f;
  Recorder* a = Make("a");
  EXPECT_EQ(Take(), (Strings{"a.Awake", "a.OnEnable"}));

  Step();  // 1/60 s is less than one fixed step
  EXPECT_EQ(Take(), (Strings{"a.Start", "a.Update", "a.LateUpdate"}));
  Step();  // 2/60 s: one fixed step, before Update
  EXPECT_EQ(Take(), (Strings{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));

  // The step before left 2/60 - 0.02 = 0.0133 s, and this frame brings it to 0.03 s, enough for
  // another fixed step. Destroy only queues the object, so a still gets its LateUpdate before it
  // leaves.
  a->onUpdate = [&] { engine.Destroy(&a->gameObject()); };
  Step();
  EXPECT_EQ(Take(),
            (Strings{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
  Recorder* a = Make("a");
  Step();
  Take();
  a->onUpdate = [&] {
    Make("b");
    a->onUpdate = nullptr;
  };
  Step();
  // Make runs b's Awake and OnEnable on the spot, in the middle of a's Update. b has not started
  // yet, so it gets no LateUpdate in this frame.
  EXPECT_EQ(Take(), (Strings{"a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
  Step();
  // Waiting Starts run before the first Update of the frame, even that of an older object.
  EXPECT_EQ(Take(), (Strings{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedDuringUpdateLeavesAtTheFlushAndItsHandleReadsNone) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  // The raw pointer b dangles after the flush, so the later checks go through handles.
  Handle<GameObject> hb(&b->gameObject());
  Handle<Recorder> hbc(b);
  Step();
  Take();
  // Has to be noted from inside the callback: once Step returns, the flush has already emptied
  // both handles.
  bool validWithinFrame = false;
  a->onUpdate = [&] {
    engine.Destroy(hb.Get());
    engine.Destroy(hb.Get());  // twice is harmless
    validWithinFrame = hb.Get() != nullptr && hbc.Get() != nullptr;
    a->onUpdate = nullptr;
  };
  Step();
  EXPECT_TRUE(validWithinFrame);
  // b still runs the rest of this frame; it leaves at the end of it.
  EXPECT_EQ(Take(), (Strings{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable",
                             "b.OnDestroy"}));
  EXPECT_TRUE(hb.IsNone());
  // A handle to a component goes empty together with the object that held it.
  EXPECT_TRUE(hbc.IsNone());
  engine.Destroy(hb.Get());  // a stale handle gives null: nothing happens
  Step();
  EXPECT_EQ(Take(), (Strings{"a.Update", "a.LateUpdate"}));
  EXPECT_EQ(engine.scene.ObjectCount(), 1u);
}

TEST_F(Lifecycle, OnDestroyMayDestroyOthersAndItselfAgain) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  Handle<GameObject> hb(&b->gameObject());
  Step();
  Take();
  // Both requests arrive while the flush is running. The one for a is ignored, as it is already
  // going; the one for b is served in the same flush, with no further frame needed.
  a->onDestroy = [&] {
    engine.Destroy(&a->gameObject());
    engine.Destroy(hb.Get());
  };
  engine.Destroy(&a->gameObject());
  Step();
  EXPECT_EQ(Take(), (Strings{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable",
                             "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_EQ(engine.scene.ObjectCount(), 0u);
}

TEST_F(Lifecycle, ObjectCreatedAndDestroyedInOneFrameNeverStarts) {
  Recorder* a = Make("a");
  Step();
  Take();
  a->onUpdate = [&] {
    Recorder* d = Make("d");
    engine.Destroy(&d->gameObject());
    a->onUpdate = nullptr;
  };
  Step();
  // d was enabled, so it gets OnDisable and OnDestroy although it never reached Start.
  EXPECT_EQ(Take(), (Strings{"a.Update", "d.Awake", "d.OnEnable", "a.LateUpdate", "d.OnDisable",
                             "d.OnDestroy"}));
  Step(2);
  EXPECT_EQ(Take(), (Strings{"a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

// The second object dies in the same flush that takes the request to destroy one of its
// components: the request must not touch it after it is freed.
TEST_F(Lifecycle, ComponentDestroyRequestedForAnObjectDyingInTheSameFlush) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  Step();
  Take();
  a->onDestroy = [&] { engine.Destroy(b); };
  engine.Destroy(&a->gameObject());
  engine.Destroy(&b->gameObject());
  Step();
  // b was queued as an object and again through its component, yet each of its closing hooks runs
  // once.
  EXPECT_EQ(Take(), (Strings{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable",
                             "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_EQ(engine.scene.ObjectCount(), 0u);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsItsObject) {
  Recorder* a = Make("a");
  GameObject* g = &a->gameObject();
  Recorder* second = g->AddComponent<Recorder>(&log, "a2");
  Handle<Recorder> h(second);
  Step();
  Take();
  // Asking twice for the same component gives one OnDisable and one OnDestroy.
  engine.Destroy(second);
  engine.Destroy(second);
  Step();
  EXPECT_EQ(Take(), (Strings{"a.Update", "a2.Update", "a.LateUpdate", "a2.LateUpdate",
                             "a2.OnDisable", "a2.OnDestroy"}));
  EXPECT_TRUE(h.IsNone());
  // The object and its first component are untouched; only the destroyed one is missing from the
  // list.
  EXPECT_EQ(g->GetComponents<Recorder>(), (std::vector<Recorder*>{a}));
  Step();
  EXPECT_EQ(Take(), (Strings{"a.Update", "a.LateUpdate"}));
}

// Only the named object goes now; what was queued earlier in the frame still leaves at the
// end of it, and the pass in progress goes on over the remaining objects.
TEST_F(Lifecycle, DestroyImmediateDuringUpdateTakesOnlyThatObject) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  Recorder* c = Make("c");
  Step();
  Take();
  a->onUpdate = [&] {
    engine.Destroy(&c->gameObject());
    engine.scene.DestroyImmediate(&b->gameObject());
    a->onUpdate = nullptr;
  };
  Step();
  // b is gone before the pass reaches it, so it has no Update here. c was merely queued and still
  // gets both Update and LateUpdate before it leaves.
  EXPECT_EQ(Take(), (Strings{"a.Update", "b.OnDisable", "b.OnDestroy", "c.Update", "a.LateUpdate",
                             "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_EQ(engine.scene.ObjectCount(), 1u);
  Step();
  EXPECT_EQ(Take(), (Strings{"a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildrenChildrenFirst) {
  Recorder* p = Make("p");
  Recorder* c = Make("c", &p->transform());
  Make("g", &c->transform());
  Step();
  Take();
  engine.Destroy(&c->gameObject());  // queued with its parent: goes with it
  engine.Destroy(&p->gameObject());
  // Called directly rather than through a frame, so the record holds no updates.
  engine.scene.FlushDestroyed();
  // Disabling goes from the parent down and destroying from the deepest child up, so g gets its
  // OnDestroy before its parents get theirs. Although c was queued first, it does not leave ahead
  // of p.
  EXPECT_EQ(Take(), (Strings{"p.OnDisable", "c.OnDisable", "g.OnDisable", "g.OnDestroy",
                             "c.OnDestroy", "p.OnDestroy"}));
  EXPECT_EQ(engine.scene.ObjectCount(), 0u);
}

// [SECTION] batches

TEST_F(Lifecycle, BatchAwakesAfterItEndsParentsBeforeChildren) {
  bool quietDuringBuild = false;
  GameObject* root = engine.Build([&](Scene& s) {
    // A part built first and fitted below the tree afterwards.
    GameObject* part = s.CreateObject("part");
    part->AddComponent<Recorder>(&log, "part");
    GameObject* r = s.CreateObject("root");
    r->AddComponent<Recorder>(&log, "root");
    GameObject* child = s.CreateObject("child", &r->transform);
    child->AddComponent<Recorder>(&log, "child");
    // Makes the oldest object the deepest one, so creation order and tree order differ and the
    // checks below can tell them apart.
    part->transform.SetParent(&child->transform);
    // Read before the batch ends, while the components exist but their hooks are still held back.
    quietDuringBuild = log.empty();
    return r;
  });
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(quietDuringBuild);
  EXPECT_EQ(Take(), (Strings{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable",
                             "part.Awake", "part.OnEnable"}));
  Step();
  // Start follows the enable order; the updates follow the order the components were made.
  EXPECT_EQ(Take(),
            (Strings{"root.Start", "child.Start", "part.Start", "part.Update", "root.Update",
                     "child.Update", "part.LateUpdate", "root.LateUpdate", "child.LateUpdate"}));
}

TEST_F(Lifecycle, PrefabAwakeSeesItsPlacementAndSiblingsBuiltLater) {
  // A value the crate is never given, so an Awake that did not run cannot pass the check.
  Vec3 seenPosition{-1, -1, -1};
  Strings seenChildren;
  engine.prefabs.Register("Things/Crate", [&](Scene& s, Transform* parent) {
    GameObject* g = s.CreateObject("Crate", parent);
    Recorder* r = g->AddComponent<Recorder>(&log, "crate");
    // r is a local of the builder and Awake runs after the builder has returned, so it is captured
    // by value. The test's own variables outlive the call and can be captured by reference.
    r->onAwake = [&, r] {
      seenPosition = r->transform().position();
      for (Transform* c : r->transform().children()) seenChildren.push_back(c->gameObject().name);
    };
    // Added after the crate's component, yet Awake finds it, because the hooks wait for the whole
    // prefab to be built.
    s.CreateObject("Lid", &g->transform);
    return g;
  });
  GameObject* crate = engine.Instantiate("Things/Crate", {3, 4, 5}, Quat::Identity());
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(seenPosition, (Vec3{3, 4, 5}));
  EXPECT_EQ(seenChildren, (Strings{"Lid"}));
  EXPECT_EQ(Take(), (Strings{"crate.Awake", "crate.OnEnable"}));
}

TEST_F(Lifecycle, InstantiatingAnUnknownTemplateLogsAndGivesNull) {
  LogCapture capture;
  // A missing template is reported through the log and the null result, so callers have to check
  // the pointer.
  EXPECT_EQ(engine.Instantiate("Nope/Missing"), nullptr);
  EXPECT_TRUE(capture.Contains("Nope/Missing"));
  EXPECT_FALSE(capture.errors.empty());
}

TEST_F(Lifecycle, ObjectDestroyedInsideItsBatchNeverAwakes) {
  engine.Build([&](Scene& s) {
    GameObject* g = s.CreateObject("gone");
    g->AddComponent<Recorder>(&log, "gone");
    // The object goes before its Awake was due. Having never awoken, it gets no OnDisable or
    // OnDestroy either, and the record stays empty.
    s.Destroy(g);
    return g;
  });
  Step();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(engine.scene.ObjectCount(), 0u);
}

// Changes a batch makes to objects that were already there take effect when it ends.
TEST_F(Lifecycle, BatchThatHidesExistingObjectsDisablesThem) {
  Recorder* e = Make("e");
  Recorder* f = Make("f");
  Recorder* k = Make("k");
  Step();
  Take();
  // Three ways to go quiet: e through its object's switch, f by moving below an inactive parent, k
  // through the component's own switch. The object of k stays active, so the k2 added to it awakes
  // as usual.
  engine.Build([&](Scene& s) {
    e->gameObject().SetActive(false);
    GameObject* holder = s.CreateObject("holder");
    holder->SetActive(false);
    f->transform().SetParent(&holder->transform);
    k->SetEnabled(false);
    k->gameObject().AddComponent<Recorder>(&log, "k2");
    return holder;
  });
  Strings changed = Take();
  // Sorted because the test does not fix an order among these hooks, just which of them run.
  std::sort(changed.begin(), changed.end());
  EXPECT_EQ(changed,
            (Strings{"e.OnDisable", "f.OnDisable", "k.OnDisable", "k2.Awake", "k2.OnEnable"}));
  Step();
  EXPECT_EQ(Take(), (Strings{"k2.Start", "k2.Update", "k2.LateUpdate"}));
  EXPECT_FALSE(e->isActiveAndEnabled());
  // The switch on f's own object was never touched; the inactive holder above it is enough.
  EXPECT_FALSE(f->isActiveAndEnabled());
}

// [SECTION] activation

// A hook that switches another tree while a tree is being switched: both trees are fully
// refreshed (the lists of the outer switch are not the inner one's).
TEST_F(Lifecycle, SwitchingATreeFromInsideAnotherSwitchRefreshesBothTrees) {
  struct Case {
    const char* name;
    bool outerTo;  // what the outer tree is switched to
  };
  for (const Case c : {Case{"outer off, inner on", false}, Case{"outer on, inner off", true}}) {
    SCOPED_TRACE(c.name);
    Recorder* outer = Make("outer");
    Recorder* outerKid = Make("outerKid", &outer->transform());
    Recorder* outerKid2 = Make("outerKid2", &outer->transform());
    Recorder* inner = Make("inner");
    Recorder* innerKid = Make("innerKid", &inner->transform());
    // Each tree starts in the opposite of the state it will be switched to, so both switches have
    // an effect.
    if (c.outerTo) outer->gameObject().SetActive(false);
    if (!c.outerTo) inner->gameObject().SetActive(false);
    Step();
    Take();
    const auto flip = [&] { inner->gameObject().SetActive(!c.outerTo); };
    // The callback sits on the first child, so the inner switch starts while outerKid2 is still
    // waiting for its turn.
    if (c.outerTo)
      outerKid->onEnable = flip;
    else
      outerKid->onDisable = flip;
    outer->gameObject().SetActive(c.outerTo);
    const char* outerHook = c.outerTo ? ".OnEnable" : ".OnDisable";
    const char* innerHook = c.outerTo ? ".OnDisable" : ".OnEnable";
    // The inner switch runs to its end inside outerKid's hook, and then the outer one goes on.
    // outerKid2 coming last proves that the outer list survived the nested call.
    EXPECT_EQ(Take(),
              (Strings{std::string("outer") + outerHook, std::string("outerKid") + outerHook,
                       std::string("inner") + innerHook, std::string("innerKid") + innerHook,
                       std::string("outerKid2") + outerHook}));
    EXPECT_EQ(outerKid2->isActiveAndEnabled(), c.outerTo);
    EXPECT_EQ(innerKid->isActiveAndEnabled(), !c.outerTo);
    // Both cases share one engine, so the trees are removed and their last records dropped before
    // the next round.
    for (Recorder* r : {outer, inner}) engine.Destroy(&r->gameObject());
    Step();
    Take();
  }
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
  Recorder* p = Make("p");
  Recorder* c = Make("c", &p->transform());
  Make("g", &c->transform());
  Step();
  Take();

  p->gameObject().SetActive(false);
  EXPECT_EQ(Take(), (Strings{"p.OnDisable", "c.OnDisable", "g.OnDisable"}));
  Step();
  EXPECT_TRUE(Take().empty());

  c->gameObject().SetActive(false);  // already inactive in the hierarchy
  EXPECT_TRUE(Take().empty());
  // The switch on c was remembered while p was off, so turning p on enables p alone. c and g wait
  // until c itself is turned on.
  p->gameObject().SetActive(true);
  EXPECT_EQ(Take(), (Strings{"p.OnEnable"}));
  c->gameObject().SetActive(true);
  EXPECT_EQ(Take(), (Strings{"c.OnEnable", "g.OnEnable"}));
  Step();  // Start ran before: only the updates
  EXPECT_EQ(Take(), (Strings{"p.Update", "c.Update", "g.Update", "p.LateUpdate", "c.LateUpdate",
                             "g.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectCreatedInactiveAwakesWhenFirstActivated) {
  GameObject* g = engine.scene.CreateObject("g");
  // Switched off before the component is added; on an active object AddComponent would run Awake
  // at once.
  g->SetActive(false);
  Recorder* r = g->AddComponent<Recorder>(&log, "g");
  GameObject* child = nullptr;
  engine.Build([&](Scene& s) {
    GameObject* p = s.CreateObject("p");
    // Inside a batch no hook runs before the end, so p can be switched off before its child is
    // even made.
    p->SetActive(false);
    child = s.CreateObject("c", &p->transform);
    child->AddComponent<Recorder>(&log, "c");
    return p;
  });
  Step(2);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(r->isActiveAndEnabled());

  g->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"g.Awake", "g.OnEnable"}));
  // c was never switched itself. Turning on its parent makes it active for the first time, and
  // that brings its Awake.
  child->transform.parent()->gameObject().SetActive(true);
  EXPECT_EQ(Take(), (Strings{"c.Awake", "c.OnEnable"}));
  Step();
  EXPECT_EQ(Take(), (Strings{"g.Start", "c.Start", "g.Update", "c.Update", "g.LateUpdate",
                             "c.LateUpdate"}));
  g->SetActive(false);
  g->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"g.OnDisable", "g.OnEnable"}));  // Awake only once
}

TEST_F(Lifecycle, StartRunsOnceAndOnlyAfterEnable) {
  Recorder* r = nullptr;
  engine.Build([&](Scene& s) {
    GameObject* g = s.CreateObject("x");
    r = g->AddComponent<Recorder>(&log, "x");
    // Awake depends on the object being active, not on the component being enabled, so the batch
    // ends with x.Awake and no x.OnEnable.
    r->SetEnabled(false);
    return g;
  });
  EXPECT_EQ(Take(), (Strings{"x.Awake"}));
  Step(2);
  EXPECT_TRUE(Take().empty());

  r->SetEnabled(true);
  EXPECT_EQ(Take(), (Strings{"x.OnEnable"}));
  Step();
  EXPECT_EQ(Take(), (Strings{"x.Start", "x.Update", "x.LateUpdate"}));
  // Going off and on again repeats OnDisable and OnEnable, but the Start that already ran is not
  // repeated.
  r->SetEnabled(false);
  r->SetEnabled(true);
  Step();
  EXPECT_EQ(Take(), (Strings{"x.OnDisable", "x.OnEnable", "x.Update", "x.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledBeforeItsFirstFrameStartsWhenEnabledAgain) {
  Recorder* r = Make("y");
  // Disabled while its Start is still waiting: the frame must pass it over without forgetting that
  // Start is due.
  r->SetEnabled(false);
  Step();
  EXPECT_EQ(Take(), (Strings{"y.Awake", "y.OnEnable", "y.OnDisable"}));
  // Enabled twice before the frame, which must still give a single y.Start.
  r->SetEnabled(true);
  r->SetEnabled(false);
  r->SetEnabled(true);
  Step();
  EXPECT_EQ(Take(), (Strings{"y.OnEnable", "y.OnDisable", "y.OnEnable", "y.Start", "y.Update",
                             "y.LateUpdate"}));
}

// [SECTION] handles

TEST(Handles, ReadAsNoneAfterDestroyEvenWhenTheSlotIsReused) {
  Engine engine;
  GameObject* first = engine.scene.CreateObject("first");
  // Taken while the object is alive, so it carries the id of the first object and not just its
  // slot.
  Handle<GameObject> old(first);
  const ObjectId oldId = first->id();
  engine.scene.DestroyImmediate(first);
  EXPECT_TRUE(old.IsNone());
  EXPECT_FALSE(old);

  GameObject* second = engine.scene.CreateObject("second");
  ASSERT_EQ(second->id().index, oldId.index) << "the test needs the freed slot to be reused";
  // The slot is the same, so the generation is what tells the new object from the old one. Without
  // it, the old handle would find "second".
  EXPECT_NE(second->id().generation, oldId.generation);
  EXPECT_TRUE(old.IsNone());
  Handle<GameObject> fresh(second);
  EXPECT_EQ(fresh.Get(), second);
  EXPECT_FALSE(old == fresh);

  // A handle that was never set and one made from null both read as none.
  Handle<GameObject> none;
  EXPECT_TRUE(none.IsNone());
  EXPECT_TRUE(Handle<GameObject>(nullptr).IsNone());
}

// [SECTION] fixed steps

struct FixedCase {
  const char* name;
  double frameSeconds;
  std::vector<std::pair<float, int>> segments;  // time scale, frames
  // Expected steps over all segments, counted in scaled time: game seconds divided by 0.02.
  int steps;
};

// Failure messages name the case.
void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }

class FixedStep : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedStep, AccumulatorCountsScaledTime) {
  const FixedCase& c = GetParam();
  Engine engine;
  // Steps are counted twice, by a component and by a system added to the engine, and both counts
  // must agree.
  FixedCounter* counter = engine.scene.CreateObject("c")->AddComponent<FixedCounter>();
  int systemSteps = 0;
  float systemDelta = 0;
  engine.AddFixedStepSystem([&](float dt) {
    ++systemSteps;
    systemDelta = dt;
  });
  engine.Frame(0);  // starts the counter before any time passes
  for (const auto& [scale, frames] : c.segments) {
    engine.time.timeScale = scale;
    for (int i = 0; i < frames; ++i) engine.Frame(c.frameSeconds);
  }
  EXPECT_EQ(systemSteps, c.steps);
  EXPECT_EQ(counter->steps, c.steps);
  // When paused no step runs, so both deltas still hold their initial 0 and there is nothing to
  // compare.
  if (c.steps > 0) {
    EXPECT_FLOAT_EQ(systemDelta, 0.02f);
    EXPECT_FLOAT_EQ(counter->lastDelta, 0.02f);
    EXPECT_TRUE(counter->sawFixedFlag);
  }
  EXPECT_FALSE(engine.time.inFixedStep);
}

// Sixty frames of 1/60 s make one second, or 50 steps. ScaleChanges adds 0.5 s, 0 s and 1 s of
// game time, 1.5 s in all, which gives 75. The names become part of the test names, so they must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Engine, FixedStep,
    ::testing::Values(FixedCase{"Normal", 1.0 / 60, {{1.0f, 60}}, 50},
                      FixedCase{"Paused", 1.0 / 60, {{0.0f, 60}}, 0},
                      FixedCase{"Double", 1.0 / 60, {{2.0f, 60}}, 100},
                      FixedCase{"Half", 1.0 / 60, {{0.5f, 60}}, 25},
                      FixedCase{"ScaleChanges", 1.0 / 60, {{1.0f, 30}, {0.0f, 30}, {2.0f, 30}}, 75},
                      // One second frames run a third of a second of game time each.
                      FixedCase{"LongFramesCapped", 1.0, {{1.0f, 3}}, 50}),
    [](const ::testing::TestParamInfo<FixedCase>& info) { return std::string(info.param.name); });

TEST(FrameTime, LongFramesAreCappedInScaledTimeOnly) {
  Engine engine;
  engine.Frame(1.0);
  // The scaled delta stops at the maximum of a third of a second, while the unscaled one keeps the
  // full second.
  EXPECT_FLOAT_EQ(engine.time.deltaTime, engine.time.maximumDeltaTime);
  EXPECT_FLOAT_EQ(engine.time.unscaledDeltaTime, 1.0f);
  EXPECT_NEAR(engine.time.time, 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(engine.time.unscaledTime, 1.0, 1e-9);
  // At scale 0 game time stays at 1/3 s, but the frame is still counted and the unscaled time goes
  // on.
  engine.time.timeScale = 0;
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.time.deltaTime, 0.0f);
  EXPECT_NEAR(engine.time.time, 1.0 / 3.0, 1e-6);
  EXPECT_EQ(engine.time.frameCount, 2u);
  engine.Frame(-1);  // a clock going backwards adds nothing
  EXPECT_NEAR(engine.time.unscaledTime, 1.0 + 1.0 / 60, 1e-6);
}

TEST(FrameTime, MainThreadPostsRunAtFrameStartAndPostsMadeThereWaitAFrame) {
  Engine engine;
  std::vector<int> ran;
  engine.mainThread.Post([&] {
    ran.push_back(1);
    // Posted while the queue is being run, so it waits for the next frame. Otherwise a task that
    // posts itself again would keep the frame from ever ending.
    engine.mainThread.Post([&] { ran.push_back(2); });
  });
  EXPECT_TRUE(ran.empty());
  engine.Frame(1.0 / 60);
  EXPECT_EQ(ran, (std::vector<int>{1}));
  engine.Frame(1.0 / 60);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(AppLifecycle, PauseReachesEnabledBehavioursAndQuitRunsOnce) {
  struct App : Behaviour {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
  };
  Engine engine;
  App* on = engine.scene.CreateObject("on")->AddComponent<App>();
  App* off = engine.scene.CreateObject("off")->AddComponent<App>();
  // A disabled behaviour hears neither the pause calls nor the quit, so its list stays empty.
  off->SetEnabled(false);
  engine.ApplicationPause(true);
  engine.ApplicationPause(false);
  engine.ApplicationQuit();
  // The second call must do nothing: "quit" appears once in the record.
  engine.ApplicationQuit();
  EXPECT_EQ(on->seen, (std::vector<std::string>{"pause", "resume", "quit"}));
  EXPECT_TRUE(off->seen.empty());
  EXPECT_TRUE(engine.quitDone());
}

}  // namespace
}  // namespace zd
