// Delayed calls, sequences and destroy-after-delay in scaled and unscaled time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace zd {
namespace {

using Frames = std::vector<uint64_t>;

// Runs a callback from its Update once, so work is scheduled from inside a frame as game
// code does.
class Host : public Behaviour {
 public:
  std::function<void()> once;
  std::function<void()> onDestroy, onDisable;
  void Update() override {
    if (once) {
      // Moved out and cleared before the call, so a callback may set `once` again without
      // overwriting the function that is running. A moved-from std::function has an unspecified
      // value, hence the explicit nullptr.
      auto fn = std::move(once);
      once = nullptr;
      fn();
    }
  }
  void OnDisable() override {
    if (onDisable) onDisable();
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};

class Delayed : public ::testing::Test {
 protected:
  void SetUp() override {
    host = engine.scene.CreateObject("host")->AddComponent<Host>();
    Step();  // started
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
  // The frame the next Step() runs.
  uint64_t NextFrame() const { return engine.time.frameCount; }
  // Holds a reference to `into`, so the vector must outlive the scheduled call.
  std::function<void()> Note(Frames& into) {
    return [this, &into] { into.push_back(engine.time.frameCount); };
  }

 public:
  // Public because SequenceStopsWithItsObject reaches both through a Delayed&, and C++ gives a
  // derived test no protected access through a base reference.
  Engine engine;
  Host* host = nullptr;
};

// [SECTION] delayed calls

struct InvokeCase {
  const char* name;
  float delay, timeScale;
  uint64_t framesLater;  // at 60 frames a second
};

// Failure messages name the case.
void PrintTo(const InvokeCase& c, std::ostream* os) { *os << c.name; }

class InvokeTiming : public Delayed, public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(InvokeTiming, FiresOnceAtTheFrameTheDelayEnds) {
  const InvokeCase& c = GetParam();
  engine.time.timeScale = c.timeScale;
  Frames fired;
  const uint64_t start = NextFrame();
  // Scheduled from inside a frame, so the delay counts from that frame's time: 0.1 s is 6 frames,
  // giving start + 6, and a zero delay fires in the same frame. The 30 spare frames would show a
  // second firing as an extra entry.
  host->once = [&] { host->Invoke("go", c.delay, Note(fired)); };
  Step(static_cast<int>(c.framesLater) + 30);
  EXPECT_EQ(fired, (Frames{start + c.framesLater}));
}

// The scale divides the delay: 0.5 s at half speed takes 60 frames, 1 s at double speed takes 30.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, InvokeTiming,
    ::testing::Values(InvokeCase{"Zero", 0, 1, 0}, InvokeCase{"Tenth", 0.1f, 1, 6},
                      InvokeCase{"Half", 0.5f, 1, 30}, InvokeCase{"One", 1, 1, 60},
                      InvokeCase{"HalfSpeed", 0.5f, 0.5f, 60}, InvokeCase{"DoubleSpeed", 1, 2, 30}),
    [](const ::testing::TestParamInfo<InvokeCase>& i) { return std::string(i.param.name); });

TEST_F(Delayed, TimeScaleZeroHoldsDelayedCalls) {
  Frames fired;
  host->Invoke("go", 0.1f, Note(fired));
  engine.time.timeScale = 0;
  Step(100);
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(host->IsInvoking("go"));
  engine.time.timeScale = 1;
  const uint64_t resumed = NextFrame();
  Step(10);
  // Scheduled between frames, the call counts the first resumed frame as a step. Six steps make
  // 0.1 s and `resumed` is the first, so it fires at resumed + 5, not + 6.
  EXPECT_EQ(fired, (Frames{resumed + 5}));
  EXPECT_FALSE(host->IsInvoking("go"));
}

TEST_F(Delayed, CancelOneByNameOrAll) {
  std::vector<std::string> fired;
  auto note = [&](std::string s) { return [&fired, s] { fired.push_back(s); }; };
  host->Invoke("a", 0.1f, note("a1"));
  host->Invoke("a", 0.1f, note("a2"));
  host->Invoke("b", 0.1f, note("b"));
  EXPECT_TRUE(host->IsInvoking("a"));
  host->CancelInvoke("a");
  EXPECT_FALSE(host->IsInvoking("a"));
  EXPECT_TRUE(host->IsInvoking("b"));
  Step(10);
  EXPECT_EQ(fired, (std::vector<std::string>{"b"}));

  host->Invoke("a", 0.1f, note("a"));
  host->InvokeRepeating("b", 0.1f, 0.1f, note("b"));
  // Without a name, single and repeating calls both go; `fired` keeps just the entry from the
  // first half.
  host->CancelInvoke();
  EXPECT_FALSE(host->IsInvoking("a"));
  EXPECT_FALSE(host->IsInvoking("b"));
  Step(30);
  EXPECT_EQ(fired, (std::vector<std::string>{"b"}));
}

TEST_F(Delayed, RepeatingCallsKeepTheirPeriodUntilCancelled) {
  Frames fired;
  const uint64_t start = NextFrame();
  host->InvokeRepeating("tick", 0.1f, 0.2f, Note(fired));
  Step(61);
  // Six steps to the first call, then one every 12 frames. The next would be start + 65, past the
  // 61 frames run.
  EXPECT_EQ(fired, (Frames{start + 5, start + 17, start + 29, start + 41, start + 53}));
  EXPECT_TRUE(host->IsInvoking("tick"));

  int calls = 0;
  // Cancelling from inside the callback must end the repeat at once; at one call every 3 frames,
  // 60 frames would otherwise give about 20.
  host->InvokeRepeating("self", 0, 0.05f, [&] {
    if (++calls == 3) host->CancelInvoke("self");
  });
  Step(60);
  EXPECT_EQ(calls, 3);
}

TEST_F(Delayed, InactiveObjectsLoseTheirDelayedCallsAndTakeNoNewOnes) {
  int calls = 0;
  host->Invoke("a", 0.1f, [&] { ++calls; });
  host->InvokeRepeating("b", 0.1f, 0.1f, [&] { ++calls; });
  host->gameObject().SetActive(false);
  EXPECT_FALSE(host->IsInvoking("a"));
  EXPECT_FALSE(host->IsInvoking("b"));
  // Refused outright, not held until the object is active again.
  host->Invoke("c", 0, [&] { ++calls; });
  EXPECT_FALSE(host->IsInvoking("c"));
  host->gameObject().SetActive(true);
  Step(30);
  EXPECT_EQ(calls, 0);

  // The parent's activity counts too.
  GameObject* parent = engine.scene.CreateObject("parent");
  host->transform().SetParent(&parent->transform);
  host->Invoke("d", 0.1f, [&] { ++calls; });
  // Off and on with no frame between: the call must go at the moment of deactivation, since a
  // check made in the next frame would see an active parent.
  parent->SetActive(false);
  parent->SetActive(true);
  Step(30);
  EXPECT_EQ(calls, 0);
}

// Work scheduled from the teardown hooks would run after the behaviour is freed.
TEST_F(Delayed, TeardownHooksCannotScheduleWork) {
  int calls = 0;
  auto schedule = [&] {
    host->Invoke("late", 0, [&] { ++calls; });
    host->InvokeRepeating("later", 0.05f, 0.05f, [&] { ++calls; });
    host->StartSequence().Do([&] { ++calls; }).Wait(0.05f).Do([&] { ++calls; });
  };
  host->onDisable = schedule;
  host->onDestroy = schedule;
  engine.Destroy(&host->gameObject());
  Step(30);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(engine.scheduler.PendingCount(), 0u);
}

TEST_F(Delayed, CallsMadeByACallRunOnALaterFrame) {
  Frames fired;
  host->Invoke("outer", 0, [&] {
    fired.push_back(engine.time.frameCount);
    host->Invoke("inner", 0, Note(fired));
  });
  const uint64_t start = NextFrame();
  Step(3);
  // `inner` has no delay yet waits a frame, so a call that reschedules itself cannot keep one
  // frame going forever.
  EXPECT_EQ(fired, (Frames{start, start + 1}));
}

// [SECTION] sequences

TEST_F(Delayed, SequenceRunsWaitsAndActionsInOrder) {
  std::vector<std::pair<std::string, uint64_t>> done;
  bool ready = false;
  auto mark = [&](const char* what) {
    return [&, what] { done.emplace_back(what, engine.time.frameCount); };
  };
  const uint64_t start = NextFrame();
  host->once = [&] {
    Sequence& s = host->StartSequence();
    s.Do(mark("a")).Wait(0.1f).Do(mark("b")).WaitFrames(2).Do(mark("c"));
    s.WaitUntil([&] { return ready; }).Do(mark("d")).WaitRealtime(0.05f).Do(mark("e"));
  };
  Step(20);
  using Done = std::vector<std::pair<std::string, uint64_t>>;
  // Wait takes 6 frames and WaitFrames 2 more, so "c" lands on start + 8. WaitUntil then holds the
  // sequence for the rest of the 20 frames.
  EXPECT_EQ(done, (Done{{"a", start}, {"b", start + 6}, {"c", start + 8}}));
  ready = true;
  const uint64_t readyAt = NextFrame();
  Step(10);
  EXPECT_EQ(
      done,
      (Done{{"a", start}, {"b", start + 6}, {"c", start + 8}, {"d", readyAt}, {"e", readyAt + 3}}));
  EXPECT_EQ(engine.scheduler.PendingCount(), 0u);
}

TEST_F(Delayed, SequenceStopsWithItsObject) {
  struct Case {
    const char* name;
    std::function<void(Delayed&)> end;
  };
  const Case cases[] = {
      {"destroyed", [](Delayed& t) { t.engine.Destroy(&t.host->gameObject()); }},
      {"deactivated", [](Delayed& t) { t.host->gameObject().SetActive(false); }},
      {"stopped", [](Delayed& t) { t.host->StopAllSequences(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!host) host = engine.scene.CreateObject("host")->AddComponent<Host>();
    Handle<Host> h(host);
    int steps = 0;
    host->StartSequence().Do([&] { ++steps; }).Wait(0.1f).Do([&] { ++steps; });
    Step();
    EXPECT_EQ(steps, 1);
    c.end(*this);
    Step(20);
    // The destroyed host is gone by now. Waking the deactivated one must not resume its old
    // sequence.
    if (Host* alive = h.Get()) alive->gameObject().SetActive(true);
    Step(20);
    EXPECT_EQ(steps, 1);
    // `steps` lives for one round, so no sequence that refers to it may remain.
    EXPECT_EQ(engine.scheduler.PendingCount(), 0u);
    // Null after the destroyed case, which makes the next round create a new host.
    host = h.Get();
  }
}

TEST_F(Delayed, TimeScaleZeroHoldsWaitButNotWaitRealtime) {
  Frames scaled, realtime;
  engine.time.timeScale = 0;
  const uint64_t start = NextFrame();
  host->once = [&] {
    host->StartSequence().Wait(0.1f).Do(Note(scaled));
    host->StartSequence().WaitRealtime(0.1f).Do(Note(realtime));
  };
  Step(30);
  EXPECT_TRUE(scaled.empty());
  EXPECT_EQ(realtime, (Frames{start + 6}));
  engine.time.timeScale = 1;
  const uint64_t resumed = NextFrame();
  Step(10);
  // The wait made no progress while held, and `resumed` counts as its first step, so six steps end
  // at + 5.
  EXPECT_EQ(scaled, (Frames{resumed + 5}));
}

// [SECTION] destroy after a delay

TEST_F(Delayed, DestroyAfterADelayInScaledTime) {
  GameObject* doomed = engine.scene.CreateObject("doomed");
  Handle<GameObject> h(doomed);
  const uint64_t start = NextFrame();
  uint64_t goneAfter = 0;
  host->once = [&] { engine.Destroy(doomed, 0.5f); };
  engine.time.timeScale = 1;
  for (int i = 0; i < 60 && h; ++i) {
    if (i == 10) engine.time.timeScale = 0;
    if (i == 20) engine.time.timeScale = 1;
    // Read before Step() advances it, so it ends as the frame in which the object went. Rounds 10
    // to 19 add no scaled time.
    goneAfter = NextFrame();
    Step();
  }
  // 30 frames of scaled time, plus the 10 held at time scale 0.
  EXPECT_TRUE(h.IsNone());
  EXPECT_EQ(goneAfter, start + 40);
}

}  // namespace
}  // namespace zd
