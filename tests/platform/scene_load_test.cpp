// Loading scenes: deferred to the start of the next frame, keeping only objects marked to
// survive.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"

namespace zd {
namespace {

using Strings = std::vector<std::string>;

// Writes its label and the callback's name to a log shared by all objects of a test, so one list
// shows the order across objects. Update leaves no entry and only runs the hook. The log is held
// by pointer and must outlive the component, because OnDestroy writes to it.
class Noter : public Behaviour {
 public:
  Noter(Strings* log, std::string label) : log_(log), label_(std::move(label)) {}
  std::function<void()> onUpdate;
  void Awake() override { log_->push_back(label_ + ".Awake"); }
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { log_->push_back(label_ + ".LateUpdate"); }
  void OnDestroy() override { log_->push_back(label_ + ".OnDestroy"); }

 private:
  Strings* log_;
  std::string label_;
};

class SceneLoad : public ::testing::Test {
 protected:
  // Registers two scene builders that run only when a test loads them by name. "first" makes two
  // roots, one that survives a load and one that doesn't, each with a logging child. "second"
  // makes a single root.
  void SetUp() override {
    engine.time.fixedDeltaTime = 1000;  // no fixed steps: not what these tests look at
    engine.scenes.Register("first", [this](Scene& s) {
      GameObject* keep = s.CreateObject("keeper");
      keep->dontDestroyOnLoad = true;
      keep->AddComponent<Noter>(&log, "keeper");
      s.CreateObject("keeperChild", &keep->transform)->AddComponent<Noter>(&log, "keeperChild");
      GameObject* plain = s.CreateObject("plain");
      plain->AddComponent<Noter>(&log, "plain");
      s.CreateObject("plainChild", &plain->transform)->AddComponent<Noter>(&log, "plainChild");
      // Only roots count: a marked child goes with its parent.
      s.CreateObject("markedChild", &plain->transform)->dontDestroyOnLoad = true;
    });
    engine.scenes.Register("second", [this](Scene& s) {
      s.CreateObject("fresh")->AddComponent<Noter>(&log, "fresh");
    });
  }
  Strings RootNames() const {
    Strings out;
    for (Transform* t : engine.scene.RootTransforms()) out.push_back(t->gameObject().name);
    return out;
  }
  // Hands over the entries so far and leaves the log empty, so the next comparison sees only what
  // happened since.
  Strings Take() {
    Strings out;
    out.swap(log);
    return out;
  }
  // Advances whole frames of 1/60 s each, so Step(60) covers about one second of engine time.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }

  Strings log;  // declared first: the engine's teardown still writes to it
  Engine engine;
};

TEST_F(SceneLoad, LoadNowReplacesAllButTheSurvivors) {
  std::vector<std::string> loaded;
  engine.onSceneLoaded = [&](std::string_view name) { loaded.emplace_back(name); };
  ASSERT_TRUE(engine.LoadSceneNow("first"));
  EXPECT_EQ(engine.activeSceneName(), "first");
  EXPECT_EQ(RootNames(), (Strings{"keeper", "plain"}));
  // Handles rather than raw pointers, because the next load destroys plain and the test still has
  // to ask about it afterwards.
  Handle<GameObject> keeper(engine.scene.Find("keeper"));
  Handle<GameObject> plain(engine.scene.Find("plain"));
  Take();

  ASSERT_TRUE(engine.LoadSceneNow("second"));
  EXPECT_EQ(engine.activeSceneName(), "second");
  EXPECT_EQ(RootNames(), (Strings{"keeper", "fresh"}));
  EXPECT_TRUE(keeper);
  EXPECT_TRUE(plain.IsNone());
  EXPECT_NE(engine.scene.Find("keeper/keeperChild"), nullptr);
  EXPECT_EQ(engine.scene.Find("markedChild"), nullptr);
  Strings record = Take();
  // The child goes before its parent, and the old objects are gone before the new one wakes. No
  // keeper entry appears: a survivor is neither destroyed nor woken again.
  EXPECT_EQ(record, (Strings{"plainChild.OnDestroy", "plain.OnDestroy", "fresh.Awake"}));
  EXPECT_EQ(loaded, (std::vector<std::string>{"first", "second"}));
  // keeper, keeperChild and fresh: the survivor brings its child along although the child itself
  // isn't marked.
  EXPECT_EQ(engine.scene.ObjectCount(), 3u);
}

TEST_F(SceneLoad, LoadIsDeferredToTheStartOfTheNextFrame) {
  ASSERT_TRUE(engine.LoadSceneNow("first"));
  Step();
  Take();
  Noter* plain = engine.scene.Find("plain")->GetComponent<Noter>();
  Handle<GameObject> plainHandle(&plain->gameObject());
  bool stillThere = false;
  plain->onUpdate = [&] {
    engine.LoadScene("second");
    // Sampled inside Update, right after the request, to show that asking for a load changes
    // neither the objects nor the active name yet.
    stillThere = engine.scene.Find("plain") != nullptr && engine.activeSceneName() == "first";
    plain->onUpdate = nullptr;
  };
  // What is drawn: the old scene in the frame that asked, then the new one only after its
  // objects have had their first update.
  Strings drawn;
  engine.onRender = [&] {
    log.push_back("render");
    drawn.push_back(engine.activeSceneName());
  };
  Step();
  EXPECT_TRUE(stillThere);
  // The old object must last through the whole frame that asked, including its LateUpdate and the
  // render.
  EXPECT_FALSE(plainHandle.IsNone());
  EXPECT_EQ(Take(), (Strings{"keeper.LateUpdate", "keeperChild.LateUpdate", "plain.LateUpdate",
                             "plainChild.LateUpdate", "render"}));
  Step();
  // The swap comes first in this frame, so fresh wakes, gets its LateUpdate and is drawn within
  // the same Step. The survivors still come ahead of it in the pass.
  EXPECT_EQ(Take(),
            (Strings{"plainChild.OnDestroy", "plain.OnDestroy", "fresh.Awake", "keeper.LateUpdate",
                     "keeperChild.LateUpdate", "fresh.LateUpdate", "render"}));
  EXPECT_TRUE(plainHandle.IsNone());
  EXPECT_EQ(engine.activeSceneName(), "second");
  EXPECT_EQ(drawn, (Strings{"first", "second"}));
  // The hook refers to drawn, a local that ends before the fixture's engine does.
  engine.onRender = nullptr;
}

// Loading at once from inside Update (start-up code, tests) must leave the pass in progress
// sound: the old objects drop out of it, the new ones wait for the next frame.
TEST_F(SceneLoad, LoadNowDuringUpdateKeepsThePassSound) {
  ASSERT_TRUE(engine.LoadSceneNow("first"));
  Step();
  Take();
  Noter* keeper = engine.scene.Find("keeper")->GetComponent<Noter>();
  // The load is started by an object that survives it, so the component whose Update is running
  // stays alive.
  keeper->onUpdate = [&] {
    engine.LoadSceneNow("second");
    keeper->onUpdate = nullptr;
  };
  Step();
  // plain and plainChild have no LateUpdate because they are already destroyed. fresh wakes at
  // once, but its LateUpdate shows up only in the next Step.
  EXPECT_EQ(Take(), (Strings{"plainChild.OnDestroy", "plain.OnDestroy", "fresh.Awake",
                             "keeper.LateUpdate", "keeperChild.LateUpdate"}));
  Step();
  EXPECT_EQ(Take(), (Strings{"keeper.LateUpdate", "keeperChild.LateUpdate", "fresh.LateUpdate"}));
}

TEST_F(SceneLoad, SurvivorsKeepTheirDelayedWorkAndTheRestLoseIt) {
  ASSERT_TRUE(engine.LoadSceneNow("first"));
  Step();
  Noter* keeper = engine.scene.Find("keeper")->GetComponent<Noter>();
  GameObject* plain = engine.scene.Find("plain");
  int keeperCalls = 0, plainCalls = 0, plainTweenDone = 0;
  keeper->Invoke("later", 0.5f, [&] { ++keeperCalls; });
  plain->GetComponent<Noter>()->Invoke("later", 0.5f, [&] { ++plainCalls; });
  // A tween on an object that is destroyed must stop without reporting completion, so this counter
  // has to stay at zero.
  engine.tweens.LocalMove(plain, {5, 0, 0}, 0.5f).OnComplete([&] { ++plainTweenDone; });
  engine.tweens.LocalMove(&keeper->gameObject(), {5, 0, 0}, 0.5f);
  engine.LoadScene("second");
  // The load happens in the first of these 60 frames, long before the 0.5 s delays run out at
  // about frame 30. plain is destroyed by then and its pointer must not be used below, while
  // keeper stays valid.
  Step(60);
  EXPECT_EQ(keeperCalls, 1);
  EXPECT_EQ(plainCalls, 0);
  EXPECT_EQ(plainTweenDone, 0);
  // The survivor's tween ran on across the load and reached its target.
  EXPECT_EQ(keeper->transform().localPosition, (Vec3{5, 0, 0}));
}

TEST_F(SceneLoad, UnknownSceneLogsAnErrorAndKeepsTheCurrentOne) {
  ASSERT_TRUE(engine.LoadSceneNow("first"));
  LogCapture capture;
  EXPECT_FALSE(engine.LoadSceneNow("nowhere"));
  EXPECT_NE(capture.errors.find("nowhere"), std::string::npos);
  // The deferred call gives no result to check here, so the failure shows only in the captured
  // errors and in the scene staying as it was.
  engine.LoadScene("elsewhere");
  Step();
  EXPECT_NE(capture.errors.find("elsewhere"), std::string::npos);
  EXPECT_EQ(engine.activeSceneName(), "first");
  EXPECT_EQ(RootNames(), (Strings{"keeper", "plain"}));
}

TEST_F(SceneLoad, TheLastRequestInAFrameWins) {
  ASSERT_TRUE(engine.LoadSceneNow("second"));
  engine.LoadScene("first");
  engine.LoadScene("second");
  Step();
  EXPECT_EQ(engine.activeSceneName(), "second");
  // Had "first" been loaded on the way, its keeper would have survived into "second" and the roots
  // would be keeper and fresh. A lone fresh shows that the earlier request was dropped, not run
  // first.
  EXPECT_EQ(RootNames(), (Strings{"fresh"}));
}

}  // namespace
}  // namespace zd
