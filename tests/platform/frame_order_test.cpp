// One frame in which every stage has something to do, recorded in the order the stages
// ran: it must be the frame order of docs/ARCHITECTURE.md.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"

namespace zd {
namespace {

using Steps = std::vector<std::string>;

// Writes each stage once, the first time it runs in the recorded frame.
void Once(Steps& steps, const std::string& step) {
  for (const std::string& s : steps)
    if (s == step) return;
  steps.push_back(step);
}

struct Recorder : Behaviour {
  std::function<void(const std::string&)> note;
  bool destroyInUpdate = false;
  void Start() override { note("start"); }
  void FixedUpdate() override { note("fixed update"); }
  void Update() override {
    note("update");
    if (destroyInUpdate) Engine::Get().Destroy(&gameObject());
  }
  void LateUpdate() override { note("late update"); }
  void OnTriggerEnter(Collider&) override { note("contact"); }
  void OnDestroy() override { note("destroy"); }
};

TEST(FrameOrder, EveryStageOfOneFrameRunsInTheDocumentedOrder) {
  Steps steps;  // before the engine: its teardown still calls the recorders
  bool recording = false;
  Engine engine;
  // One fixed step a frame.
  const double dt = engine.time.fixedDeltaTime;
  auto note = [&](const std::string& step) {
    if (recording) Once(steps, step);
  };

  // The button stays through the scene load: pressed the frame before, let go in the
  // recorded one. So does a recorder that has started (fixed updates need that).
  Button* button = nullptr;
  engine.Build([&](Scene& s) {
    GameObject* canvas = s.CreateObject("canvas");
    canvas->dontDestroyOnLoad = true;
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<Recorder>()->note = note;
    GameObject* b = s.CreateObject("button", &canvas->transform);
    RectTransform::Of(*b).Place({0, 0}, {1080, 1920}, {0, 0});
    button = b->AddComponent<Button>();
    return canvas;
  });
  button->onClick.AddListener([&] { note("click"); });

  // The scene asked for below: everything else of the frame is built by it.
  engine.scenes.Register("recorded", [&](Scene& s) {
    note("scene load");
    GameObject* a = s.CreateObject("trigger");
    a->AddComponent<BoxCollider>()->isTrigger = true;
    auto* ra = a->AddComponent<Recorder>();
    ra->note = note;
    GameObject* b = s.CreateObject("ball");
    b->AddComponent<SphereCollider>();
    auto* rb = b->AddComponent<Recorder>();
    rb->note = note;
    rb->destroyInUpdate = true;
    // Due within this frame's time step.
    ra->Invoke("delayed", static_cast<float>(dt / 2), [&] { note("delayed call"); });
    engine.tweens.Move(a, {1, 0, 0}, static_cast<float>(dt / 2)).OnComplete([&] {
      note("tween done");
    });
  });

  engine.input.FeedTouchDown(0, {540, 960});
  engine.Frame(dt);
  engine.mainThread.Post([&] { note("service callback"); });
  engine.onRender = [&] { note("render"); };
  engine.input.FeedTouchUp(0, {540, 960});
  engine.LoadScene("recorded");

  recording = true;
  engine.Frame(dt);
  recording = false;

  EXPECT_EQ(steps,
            (Steps{"scene load", "service callback", "fixed update", "contact", "click", "start",
                   "update", "late update", "delayed call", "tween done", "destroy", "render"}));
}

}  // namespace
}  // namespace zd
