/*
 * Checks how an Animator plays the clips of an AnimatorController: when clip events fire, what
 * freezes a pose, how bool parameters move it between states, and how Play, Rebind and Describe
 * behave. A test builds a controller with OneState, HeroLike or by hand, and MakeRig puts it on an
 * object with an Animator and an EventRecorder. Step then runs engine frames of fixed length, and
 * the test reads back the recorded events or the animator's state. Expected values follow from
 * frames times frame length, so changing a clip length, speed or frame count means working them
 * out again.
 */
#include "platform/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"

namespace zd {
namespace {

// With clips measured in seconds, 60 of these frames play one second: 24 frames reach 0.4 in a
// one-second clip.
constexpr double kFrame = 1.0 / 60;

// Records the clip events that reach the object, with the frame they came in.
class EventRecorder : public Behaviour {
 public:
  struct Call {
    std::string op;
    // Lets a test tell two events of one frame from events of successive frames.
    uint64_t frame;
  };
  std::vector<Call> calls;
  std::map<std::string, std::function<void()>> extra;  // run after recording

  void Listen(const std::vector<std::string>& ops) {
    for (const std::string& op : ops)
      BindOperation(op, [this, op] {
        // The lambda holds its own copy of op because it runs during later frames, when the
        // caller's list may be gone. The call is recorded before the extra action runs, so an
        // action that stops the clip still leaves its event in calls.
        calls.push_back({op, Engine::Get().time.frameCount});
        if (auto it = extra.find(op); it != extra.end()) it->second();
      });
  }
  int Count(const std::string& op) const {
    int n = 0;
    for (const Call& c : calls) n += c.op == op;
    return n;
  }
  std::vector<std::string> Ops() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.op);
    return out;
  }
};

// Plain pointers to what the scene created. They own nothing and must not be used once the object
// is destroyed or the engine has gone out of scope.
struct Rig {
  GameObject* object = nullptr;
  Animator* animator = nullptr;
  EventRecorder* recorder = nullptr;
};

// Ops names the events the recorder will accept; one left out has no receiver, which
// EventWithoutAReceiverIsLoggedOnce relies on. The controller becomes const here, so a test adds
// its states, events and transitions before this call.
Rig MakeRig(Engine& engine, std::shared_ptr<const AnimatorController> controller,
            const std::vector<std::string>& ops) {
  Rig rig;
  engine.Build([&](Scene& s) {
    rig.object = s.CreateObject("model");
    rig.animator = rig.object->AddComponent<Animator>();
    rig.recorder = rig.object->AddComponent<EventRecorder>();
    rig.animator->SetController(std::move(controller));
    rig.recorder->Listen(ops);
    return rig.object;
  });
  return rig;
}

// Each event pairs a time in clip seconds with an operation name, and is added in the order given,
// not sorted. Speed shortens the pass, not the event's time: with length 1 and speed 2, an event
// at 0.5 comes after 0.25 s of frames.
std::shared_ptr<AnimatorController> OneState(
    float length, bool loop, float speed,
    const std::vector<std::pair<float, std::string>>& events) {
  auto c = std::make_shared<AnimatorController>();
  c->name = "test";
  c->AddState("clip", length, loop, speed);
  for (const auto& e : events) c->AddEvent("clip", e.first, e.second);
  return c;
}

void Step(Engine& engine, int frames, double dt) {
  for (int i = 0; i < frames; ++i) engine.Frame(dt);
}

// [SECTION] clip events

TEST(AnimatorEvents, LoopingClipFiresEachEventOncePerPass) {
  struct Case {
    const char* name;
    float length, speed;
    std::vector<std::pair<float, std::string>> events;
    double dt;
    int frames;
    // For "small steps", 100 frames play 1.667 s of a 0.5 s loop: "a" is reached at 0.1, 0.6, 1.1
    // and 1.6, "b" at 0.4, 0.9 and 1.4. For "one huge frame", 10 s hold 33 full passes of 0.3 s,
    // and the 34th would need 10.05 s to reach its event.
    std::map<std::string, int> expected;
  };
  // Played time is frames x dt x speed; the counts are the passes that reach each event.
  const Case cases[] = {
      {"small steps", 0.5f, 1, {{0.1f, "a"}, {0.4f, "b"}}, kFrame, 100, {{"a", 4}, {"b", 3}}},
      {"several passes per frame",
       0.1f,
       1,
       {{0.02f, "a"}, {0.07f, "b"}},
       0.25,
       10,
       {{"a", 25}, {"b", 25}}},
      {"one huge frame", 0.3f, 1, {{0.15f, "a"}}, 10.0, 1, {{"a", 33}}},
      {"state speed", 1.0f, 2, {{0.5f, "a"}}, 0.1, 30, {{"a", 6}}},
      {"events at both ends",
       0.5f,
       1,
       {{0.0f, "start"}, {0.5f, "end"}},
       0.1,
       12,
       {{"start", 3}, {"end", 2}}},
      {"events out of order",
       1.0f,
       1,
       {{0.9f, "late"}, {0.1f, "early"}},
       0.4,
       6,
       {{"late", 2}, {"early", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.time.maximumDeltaTime = 100;  // let one frame cover many passes
    std::vector<std::string> ops;
    for (const auto& e : c.events) ops.push_back(e.second);
    Rig rig = MakeRig(engine, OneState(c.length, true, c.speed, c.events), ops);
    Step(engine, c.frames, c.dt);
    for (const auto& [op, n] : c.expected) EXPECT_EQ(rig.recorder->Count(op), n) << op;
  }
}

TEST(AnimatorEvents, FrameAcrossTheLoopEndFiresTheEndThenTheStartInOrder) {
  Engine engine;
  // The 0.4 s frames must count in full, so the limit on a frame's length is set well above them.
  engine.time.maximumDeltaTime = 1;
  Rig rig = MakeRig(engine, OneState(1.0f, true, 1, {{0.1f, "early"}, {0.85f, "late"}}),
                    {"early", "late"});
  // Frames end at 0.4, 0.8, 1.2: the third covers 0.85 of pass 1 and 0.1 of pass 2.
  Step(engine, 2, 0.4);
  ASSERT_EQ(rig.recorder->Ops(), (std::vector<std::string>{"early"}));
  Step(engine, 1, 0.4);
  ASSERT_EQ(rig.recorder->Ops(), (std::vector<std::string>{"early", "late", "early"}));
  // Indexing is safe because the ASSERT above stops the test unless exactly three events were
  // recorded. Equal frame numbers show that both sides of the loop end were handled in one frame.
  EXPECT_EQ(rig.recorder->calls[1].frame, rig.recorder->calls[2].frame);
  EXPECT_EQ(rig.animator->completedLoops(), 1);
  // 1.2 s played is one full pass plus 0.2 of the next.
  EXPECT_NEAR(rig.animator->normalizedTime(), 0.2, 1e-4);
}

TEST(AnimatorEvents, NonLoopingClipFiresOnceAndHoldsAtItsEnd) {
  Engine engine;
  Rig rig =
      MakeRig(engine, OneState(0.5f, false, 1, {{0.25f, "mid"}, {0.5f, "end"}}), {"mid", "end"});
  Step(engine, 120, kFrame);  // 2 s: four times the clip
  EXPECT_EQ(rig.recorder->Ops(), (std::vector<std::string>{"mid", "end"}));
  EXPECT_FLOAT_EQ(rig.animator->normalizedTime(), 1.0f);
  EXPECT_DOUBLE_EQ(rig.animator->stateTime(), 0.5);
  EXPECT_TRUE(rig.animator->IsInState("clip"));
}

// The first frame stops at 0.25, short of the event. The second would reach 0.5 but is cut to the
// clip's 0.3 s, and that end still counts as reached. Ten more frames at the held end must not
// fire it again.
TEST(AnimatorEvents, EventAtTheEndOfAOneShotFiresEvenWhenAFrameOvershootsIt) {
  Engine engine;
  Rig rig = MakeRig(engine, OneState(0.3f, false, 1, {{0.3f, "end"}}), {"end"});
  Step(engine, 1, 0.25);
  EXPECT_EQ(rig.recorder->Count("end"), 0);
  Step(engine, 1, 0.25);  // to 0.5, held at 0.3
  EXPECT_EQ(rig.recorder->Count("end"), 1);
  Step(engine, 10, 0.25);
  EXPECT_EQ(rig.recorder->Count("end"), 1);
}

// An event that leaves the state or switches the animator off ends the frame's events:
// without that the 0.1 s loop below would fire ten times in its one-second frame.
TEST(AnimatorEvents, EventThatStopsTheClipEndsTheFramesEvents) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> action;
  };
  const Case cases[] = {
      {"plays another state", [](Rig& r) { r.animator->Play("other"); }},
      {"disables the animator", [](Rig& r) { r.animator->SetEnabled(false); }},
      {"deactivates the object", [](Rig& r) { r.object->SetActive(false); }},
      {"destroys the object", [](Rig& r) { Engine::Get().Destroy(r.object); }},
      {"drops the controller", [](Rig& r) { r.animator->SetController(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.time.maximumDeltaTime = 10;
    auto controller = OneState(0.1f, true, 1, {{0.05f, "tick"}});
    // The other state has no events, so a further tick could come only from the clip the action
    // was meant to stop.
    controller->AddState("other", 1, true);
    Rig rig = MakeRig(engine, controller, {"tick"});
    int ticks = 0;  // counted here: a destroyed object is gone after the frame
    // Runs inside the event callback, in the middle of the animator's update. Capturing by
    // reference works because rig, c and ticks all outlive the single Step below.
    rig.recorder->extra["tick"] = [&rig, &c, &ticks] {
      ++ticks;
      c.action(rig);
    };
    Step(engine, 1, 1.0);
    EXPECT_EQ(ticks, 1);
  }
}

TEST(AnimatorEvents, EventWithoutAReceiverIsLoggedOnce) {
  Engine engine;
  LogCapture log;
  MakeRig(engine, OneState(0.1f, true, 1, {{0.05f, "nobody"}}), {});
  Step(engine, 30, kFrame);
  EXPECT_TRUE(log.Contains("no operation \"nobody\""));
  // Equal first and last positions mean the name occurs at most once. Half a second plays five
  // passes of the 0.1 s clip, so a message per firing would show up as repeats.
  EXPECT_EQ(log.errors.find("nobody"), log.errors.rfind("nobody"));
}

// [SECTION] holding the pose

TEST(AnimatorHold, FrozenAnimatorKeepsItsPoseAndFiresNothingThenGoesOn) {
  struct Case {
    const char* name;
    std::function<void(Engine&, Rig&, bool)> freeze;  // true: freeze, false: release
  };
  const Case cases[] = {
      {"disabled", [](Engine&, Rig& r, bool on) { r.animator->SetEnabled(!on); }},
      {"time scale 0", [](Engine& e, Rig&, bool on) { e.time.timeScale = on ? 0.0f : 1.0f; }},
      {"speed 0", [](Engine&, Rig& r, bool on) { r.animator->speed = on ? 0.0f : 1.0f; }},
      {"object inactive", [](Engine&, Rig& r, bool on) { r.object->SetActive(!on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    auto controller = OneState(1.0f, true, 1, {{0.5f, "hit"}});
    controller->AddState("moved", 1, true);
    controller->AddBool("go");
    // There is no exit time, so with "go" set this would fire on the first live frame; a frozen
    // animator that still tested transitions would end up in "moved".
    controller->AddTransition("clip", "moved", {{"go", true}});
    Rig rig = MakeRig(engine, controller, {"hit"});
    Step(engine, 24, kFrame);  // 0.4 s
    const float pose = rig.animator->normalizedTime();
    ASSERT_NEAR(pose, 0.4, 1e-3);

    c.freeze(engine, rig, true);
    rig.animator->SetBool("go", true);  // no transition while frozen either
    // Two seconds, long enough to pass the event at 0.5 if time still ran.
    Step(engine, 120, kFrame);
    EXPECT_FLOAT_EQ(rig.animator->normalizedTime(), pose);
    EXPECT_EQ(rig.recorder->Count("hit"), 0);
    EXPECT_TRUE(rig.animator->IsInState("clip"));

    // Cleared before the release, or the first live frame would leave "clip" and the event at 0.5
    // would never be reached.
    rig.animator->SetBool("go", false);
    c.freeze(engine, rig, false);
    Step(engine, 12, kFrame);  // on from where it stood: past 0.5
    EXPECT_EQ(rig.recorder->Count("hit"), 1);
    EXPECT_NEAR(rig.animator->normalizedTime(), 0.6, 1e-3);
  }
}

// [SECTION] parameters and transitions

std::shared_ptr<AnimatorController> HeroLike() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "hero";
  c->AddState("idle", 1, true)
      .AddState("run", 0.5f, true)
      .AddState("attack", 0.4f, true)
      .AddState("die2", 0.8f, false)
      .AddBool("forwardRun")
      .AddBool("attackThrow")
      .AddBool("victory", true)
      .AddTransition("idle", "run", {{"forwardRun", true}})
      .AddTransition("run", "idle", {{"forwardRun", false}})
      .AddAnyStateTransition("attack", {{"attackThrow", true}})
      .AddTransition("attack", "run", {{"attackThrow", false}}, /*hasExitTime=*/true);
  return c;
}

TEST(AnimatorTransitions, BoolParametersDriveTheStates) {
  Engine engine;
  Rig rig = MakeRig(engine, HeroLike(), {});
  Animator& a = *rig.animator;
  EXPECT_EQ(a.currentStateName(), "idle");
  EXPECT_FALSE(a.GetBool("forwardRun"));
  EXPECT_TRUE(a.GetBool("victory"));  // defaults come from the controller

  a.SetBool("forwardRun", true);
  Step(engine, 1, kFrame);
  EXPECT_EQ(a.currentStateName(), "run");
  // The frame that takes the transition adds none of its time to the new state. The six frames
  // after it therefore give 0.1 s of a 0.5 s clip, which is 0.2.
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0);  // the new state starts at 0

  Step(engine, 6, kFrame);
  EXPECT_NEAR(a.normalizedTime(), 0.2, 1e-4);
  a.SetBool(a.ParameterId("forwardRun"), false);
  Step(engine, 1, kFrame);
  EXPECT_EQ(a.currentStateName(), "idle");
}

TEST(AnimatorTransitions, AnyStateTransitionDoesNotRestartItsOwnTarget) {
  Engine engine;
  Rig rig = MakeRig(engine, HeroLike(), {});
  Animator& a = *rig.animator;
  a.SetBool("attackThrow", true);
  Step(engine, 1, kFrame);
  ASSERT_EQ(a.currentStateName(), "attack");
  Step(engine, 12, kFrame);  // 0.2 s of a 0.4 s clip, still true
  EXPECT_EQ(a.currentStateName(), "attack");
  // One frame enters the state and twelve play 0.2 s of it. If the any-state transition entered
  // its own target again each frame, the time would stay near 0.
  EXPECT_NEAR(a.normalizedTime(), 0.5, 1e-4);
}

TEST(AnimatorTransitions, ExitTimeWaitsForTheEndOfThePass) {
  Engine engine;
  Rig rig = MakeRig(engine, HeroLike(), {});
  Animator& a = *rig.animator;
  a.SetBool("attackThrow", true);
  a.SetBool("forwardRun", true);  // so that run, once entered, stays
  Step(engine, 1, kFrame);
  ASSERT_EQ(a.currentStateName(), "attack");  // the any-state transition is tried first
  Step(engine, 6, kFrame);                    // 0.1 s into the 0.4 s swing
  a.SetBool("attackThrow", false);
  Step(engine, 17, kFrame);  // 0.383 s: not yet at the end
  EXPECT_EQ(a.currentStateName(), "attack");
  // Frame 24 lands on 0.4 s, where rounding could decide either way, so a 25th makes the crossing
  // certain. If run is entered on the 24th, forwardRun has to be true or the 25th would move on to
  // idle.
  Step(engine, 2, kFrame);  // crosses 0.4
  EXPECT_EQ(a.currentStateName(), "run");
}

TEST(AnimatorTransitions, AtMostOneTransitionPerFrame) {
  Engine engine;
  auto c = std::make_shared<AnimatorController>();
  c->AddState("a", 1, true)
      .AddState("b", 1, true)
      .AddState("c", 1, true)
      .AddBool("p")
      .AddTransition("a", "b", {{"p", true}})
      .AddTransition("b", "c", {{"p", true}});
  Rig rig = MakeRig(engine, c, {});
  // Both transitions have their condition met from the start, so only the limit per frame keeps
  // the first frame from ending in "c".
  rig.animator->SetBool("p", true);
  Step(engine, 1, kFrame);
  EXPECT_EQ(rig.animator->currentStateName(), "b");
  Step(engine, 1, kFrame);
  EXPECT_EQ(rig.animator->currentStateName(), "c");
}

TEST(AnimatorTransitions, OneShotWithExitTimeMovesOnOnceItEnds) {
  Engine engine;
  auto c = std::make_shared<AnimatorController>();
  c->AddState("hurt", 0.25f, false).AddState("walk", 1, true);
  c->defaultState = "walk";
  // With no conditions, reaching the end of the clip is the sole trigger. The 14 frames below stop
  // at 0.233 s of 0.25 s, and two more pass the end.
  c->AddTransition("hurt", "walk", {}, /*hasExitTime=*/true);
  Rig rig = MakeRig(engine, c, {});
  EXPECT_EQ(rig.animator->currentStateName(), "walk");
  ASSERT_TRUE(rig.animator->Play("hurt"));
  Step(engine, 14, kFrame);  // 0.233 s
  EXPECT_EQ(rig.animator->currentStateName(), "hurt");
  Step(engine, 2, kFrame);
  EXPECT_EQ(rig.animator->currentStateName(), "walk");
}

TEST(AnimatorTransitions, UnknownNamesAreLoggedAndIgnored) {
  Engine engine;
  LogCapture log;
  auto c = HeroLike();
  // Has no conditions, so if it were kept it would be taken on the first frame.
  c->AddTransition("idle", "nowhere", {});
  // Idle to run also exists with forwardRun, which stays false here; a move to run could come only
  // from treating the unknown flag as met.
  c->AddTransition("idle", "run", {{"noSuchFlag", true}});
  Rig rig = MakeRig(engine, c, {});
  EXPECT_TRUE(log.Contains("\"idle\" -> \"nowhere\""));
  EXPECT_TRUE(log.Contains("\"idle\" -> \"run\""));

  rig.animator->SetBool("isFlying", true);
  rig.animator->SetBool("isFlying", true);
  // Setting an unknown name does not create the parameter: it still reads false and has no id.
  EXPECT_FALSE(rig.animator->GetBool("isFlying"));
  EXPECT_EQ(log.errors.find("isFlying"), log.errors.rfind("isFlying"));  // once
  EXPECT_EQ(rig.animator->ParameterId("isFlying"), -1);

  Step(engine, 10, kFrame);  // the broken transitions never fire
  EXPECT_EQ(rig.animator->currentStateName(), "idle");
}

// [SECTION] play by name, sharing, dump

TEST(AnimatorPlay, PlayEntersTheStateAtTimeZero) {
  Engine engine;
  auto c = HeroLike();
  c->AddEvent("die2", 0, "dieStart");
  Rig rig = MakeRig(engine, c, {"dieStart"});
  Animator& a = *rig.animator;
  // Play is called from the middle of idle, so a time of 0 afterwards shows that the old state's
  // time was not carried over.
  Step(engine, 30, kFrame);

  ASSERT_TRUE(a.Play("die2"));
  EXPECT_EQ(a.currentStateName(), "die2");
  EXPECT_DOUBLE_EQ(a.stateTime(), 0);
  Step(engine, 24, kFrame);
  EXPECT_EQ(rig.recorder->Count("dieStart"), 1);
  // 24 frames are 0.4 s, half of the 0.8 s clip.
  EXPECT_NEAR(a.normalizedTime(), 0.5, 1e-4);

  ASSERT_TRUE(a.Play("die2"));  // again: from the start, its events again
  EXPECT_DOUBLE_EQ(a.stateTime(), 0);
  Step(engine, 1, kFrame);
  EXPECT_EQ(rig.recorder->Count("dieStart"), 2);
}

TEST(AnimatorPlay, UnknownStateIsLoggedAndChangesNothing) {
  Engine engine;
  LogCapture log;
  Rig rig = MakeRig(engine, HeroLike(), {});
  Step(engine, 6, kFrame);
  // Taken after 0.1 s of play, so a failed Play that restarted idle would be noticed.
  const double t = rig.animator->stateTime();
  EXPECT_FALSE(rig.animator->Play("fly"));
  EXPECT_TRUE(log.Contains("no state \"fly\""));
  EXPECT_EQ(rig.animator->currentStateName(), "idle");
  EXPECT_DOUBLE_EQ(rig.animator->stateTime(), t);
}

TEST(AnimatorPlay, AnimatorsSharingAControllerKeepTheirOwnState) {
  Engine engine;
  std::shared_ptr<const AnimatorController> shared = HeroLike();
  Rig one = MakeRig(engine, shared, {});
  Rig two = MakeRig(engine, shared, {});
  one.animator->SetBool("forwardRun", true);
  Step(engine, 3, kFrame);
  EXPECT_EQ(one.animator->currentStateName(), "run");
  EXPECT_EQ(two.animator->currentStateName(), "idle");
  EXPECT_FALSE(two.animator->GetBool("forwardRun"));

  // Takes effect without a frame: both the current state and the parameters return to the
  // controller's defaults.
  one.animator->Rebind();
  EXPECT_EQ(one.animator->currentStateName(), "idle");
  EXPECT_FALSE(one.animator->GetBool("forwardRun"));
}

// A loop of length 0 would fit endless passes into any frame. The animator logs this before the
// first frame and treats the clip as a one-shot, so its event fires once and normalizedTime rests
// at 1.
TEST(AnimatorPlay, ZeroLengthLoopPlaysOnceInsteadOfSpinning) {
  Engine engine;
  LogCapture log;
  Rig rig = MakeRig(engine, OneState(0, true, 1, {{0, "pop"}}), {"pop"});
  EXPECT_TRUE(log.Contains("loops with no length"));
  Step(engine, 10, kFrame);
  EXPECT_EQ(rig.recorder->Count("pop"), 1);
  EXPECT_FLOAT_EQ(rig.animator->normalizedTime(), 1);
}

TEST(AnimatorPlay, DescribeShowsStateAndNormalizedTime) {
  Engine engine;
  Rig rig = MakeRig(engine, HeroLike(), {});
  Step(engine, 15, kFrame);  // 0.25 of the idle clip
  nlohmann::ordered_json out;
  rig.animator->Describe(out);
  EXPECT_EQ(out["state"], "idle");
  EXPECT_DOUBLE_EQ(out["normalizedTime"].get<double>(), 0.25);
}

}  // namespace
}  // namespace zd
