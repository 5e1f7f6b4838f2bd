// What an engine owns: the object table, the outside services, the audio state and the UI
// pointer routing. A new engine starts from fresh ones, and handles of a gone engine stay
// none.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/null/null_audio.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_input.h"
#include "support/fake_ad_service.h"

namespace zd {
namespace {

constexpr double kFrame = 1.0 / 60;

// A button filling the reference screen, pressed and held: the routing then has a press
// on a widget in progress.
void HoldAPressOnAButton(Engine& engine) {
  engine.Build([](Scene& s) {
    GameObject* canvas = s.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    GameObject* b = s.CreateObject("button", &canvas->transform);
    RectTransform::Of(*b).Place({0, 0}, {1080, 1920}, {0, 0});
    b->AddComponent<Button>();
    return canvas;
  });
  engine.input.FeedTouchDown(0, {540, 960});
  engine.Frame(kFrame);
}

TEST(EngineGlobals, ASecondEngineStartsFromFreshOnes) {
  NullAudioBackend backend;
  struct Case {
    const char* global;
    std::function<void(Engine&)> change;  // run in the first engine
    std::function<bool()> changed;        // true while the change shows
  };
  const Case cases[] = {
      {"services", [](Engine&) { Services::Get().SetAds(std::make_shared<FakeAdService>()); },
       [] { return dynamic_cast<FakeAdService*>(&Services::Get().ads()) != nullptr; }},
      {"audio pause", [](Engine&) { Audio::SetPaused(true); }, [] { return Audio::paused(); }},
      {"audio volume", [](Engine&) { Audio::SetMasterVolume(0.25f); },
       [] { return Audio::masterVolume() != 1.0f; }},
      {"audio backend", [&backend](Engine&) { Audio::SetBackend(&backend); },
       [] { return Audio::backend() != nullptr; }},
      {"UI input", HoldAPressOnAButton,
       [] { return UiInput::Get() != nullptr || UiInput::IsPointerOverWidget(); }},
      {"objects",
       [](Engine& e) {
         for (int i = 0; i < 5; ++i) e.scene.CreateObject("left behind");
       },
       [] { return ObjectTable::LiveCount() != 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.global);
    {
      Engine first;
      ASSERT_FALSE(c.changed()) << "a fresh engine already shows the change";
      c.change(first);
      ASSERT_TRUE(c.changed()) << "the change does not show in its own engine";
    }
    Engine second;
    EXPECT_FALSE(c.changed());
  }
}

TEST(EngineGlobals, EachEngineHasItsOwnAndTheFrontsReadTheRunningOne) {
  Engine engine;
  EXPECT_EQ(&Services::Get(), &engine.services());
  EXPECT_EQ(&ObjectTable::Current(), &engine.objects());
  EXPECT_EQ(UiInput::Get(), nullptr);
  UiInput& routing = UiInput::Install(engine);
  EXPECT_EQ(UiInput::Get(), &routing);
  EXPECT_EQ(&UiInput::Install(engine), &routing) << "installed twice";
  EXPECT_EQ(engine.preUpdateSystems.size(), 1u);
  Audio::SetMasterVolume(0.5f);
  EXPECT_EQ(engine.audio().masterVolume, 0.5f);
}

TEST(EngineGlobals, HandleOfAGoneEngineNeverResolves) {
  std::optional<Engine> engine;
  engine.emplace();
  Handle<GameObject> kept = engine->scene.CreateObject("kept");
  // Churn the slot so its generation is well past where a new table starts.
  for (int i = 0; i < 3; ++i) {
    engine->scene.DestroyImmediate(engine->scene.CreateObject("churn"));
  }
  const ObjectId id = kept.id();
  engine.reset();
  EXPECT_TRUE(kept.IsNone()) << "with no engine running";

  engine.emplace();
  // The new table reuses low slot indices: fill well past the kept one.
  std::vector<GameObject*> made;
  for (uint32_t i = 0; i <= id.index + 8; ++i) made.push_back(engine->scene.CreateObject("new"));
  EXPECT_TRUE(kept.IsNone()) << "in the next engine";
  EXPECT_EQ(ObjectTable::Lookup(id), nullptr);
  // Slots freed and reused in the new engine do not bring the old id back either.
  for (GameObject* g : made) engine->scene.DestroyImmediate(g);
  for (uint32_t i = 0; i <= id.index + 8; ++i) engine->scene.CreateObject("again");
  EXPECT_TRUE(kept.IsNone());
}

TEST(EngineGlobals, ObjectMadeWithNoEngineLeavesItsOwnTable) {
  auto loose = std::make_unique<Behaviour>();  // on no object, no engine running
  const ObjectId looseId = loose->id();
  Engine engine;
  GameObject* g = engine.scene.CreateObject("same slot maybe");
  const size_t live = ObjectTable::LiveCount();
  loose.reset();  // goes while the engine runs
  EXPECT_EQ(ObjectTable::LiveCount(), live);
  EXPECT_EQ(Handle<GameObject>(g).Get(), g);
  EXPECT_EQ(ObjectTable::Lookup(looseId), nullptr);
}

TEST(EngineGlobals, DebugBuildsCheckTheTypeAHandleResolvesTo) {
#ifdef NDEBUG
  GTEST_SKIP() << "handles check their type in debug builds only";
#else
  Engine engine;
  GameObject* g = engine.scene.CreateObject("plain");
  Button* button = g->AddComponent<Button>();
  struct Case {
    const char* what;
    ObjectId id;
    bool asButton;  // resolves as a Handle<Button>
  };
  const Case cases[] = {
      {"the button itself", button->id(), true},
      {"its game object", g->id(), false},
      {"its transform's object is no button", RectTransform::Of(*g).id(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    Button* got = Handle<Button>::FromId(c.id).Get();
    EXPECT_EQ(got != nullptr, c.asButton);
    EXPECT_EQ(log.Contains("names object"), !c.asButton) << log.errors;
  }
  // A handle to a base type resolves to a derived object.
  EXPECT_EQ(Handle<Selectable>::FromId(button->id()).Get(), button);
#endif
}

}  // namespace
}  // namespace zd
