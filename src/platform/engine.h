// The engine: one scene, its clocks and services, and the frame loop. One instance at a
// time; game code reaches it through Engine::Get().
//
// The order of a frame is written once, in docs/ARCHITECTURE.md ("Frame order"), and
// checked by tests/platform/frame_order_test.cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/main_thread_queue.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/scheduler.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace zd {

struct Screen {
  int width = 1080;
  int height = 1920;
  bool sleepAllowed = true;
};

class Services;
class UiInput;
struct AudioState;

class Engine {
 private:
  // What used to be process-wide, owned here: the object table, the outside services, the
  // audio state and the UI pointer routing. The first member, so it is made before every
  // other part and outlives them all; a new engine starts from fresh ones (the one reset
  // point). The static fronts (Services::Get(), Audio::..., UiInput::Get(), handles) read
  // the running engine's; with none running they read engine-less ones.
  struct Owned {
    Owned();
    ~Owned();
    ObjectTable objects;
    std::unique_ptr<Services> services;
    std::unique_ptr<AudioState> audio;
    std::unique_ptr<UiInput> uiInput;
  };
  Owned owned_;

 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get() { return *instance_; }
  static bool Exists() { return instance_ != nullptr; }

  ObjectTable& objects() { return owned_.objects; }
  Services& services() { return *owned_.services; }
  AudioState& audio() { return *owned_.audio; }
  // The UI pointer routing, made when the first canvas wakes (UiInput::Install).
  UiInput* uiInput() { return owned_.uiInput.get(); }

  Physics physics;
  Scene scene;
  Scheduler scheduler;
  TweenService tweens;
  Input input;
  Time time;
  Random random;
  Clock clock;
  Screen screen;
  PrefabRegistry prefabs;
  SceneRegistry scenes;
  MainThreadQueue mainThread;

  // Runs one frame of dt seconds of real time.
  void Frame(double dt);

  // Copies the template at `path`; position and rotation are world values.
  GameObject* Instantiate(std::string_view path, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);
  GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
  // Builds an object tree in one batch: no lifecycle hook runs until build returns.
  GameObject* Build(const std::function<GameObject*(Scene&)>& build);
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component) { scene.Destroy(component); }

  // Deferred to the start of the next frame.
  void LoadScene(std::string name);
  // Loads now (start-up, tests).
  bool LoadSceneNow(std::string_view name);
  const std::string& activeSceneName() const { return activeScene_; }

  // The application's pause and quit paths. Quit runs once.
  void ApplicationPause(bool paused);
  void ApplicationQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  bool quitDone() const { return quitDone_; }

  // Systems run after each fixed step's FixedUpdate pass, in registration order.
  int AddFixedStepSystem(std::function<void(float)> step);
  void RemoveFixedStepSystem(int id);
  // Run once a frame after the fixed steps, before Start and Update, in order. A system
  // may own its state through what the function captures; it lives as long as the engine.
  std::vector<std::function<void()>> preUpdateSystems;
  std::function<void()> onRender;
  std::function<void(std::string_view)> onSceneLoaded;

 private:
  friend class UiInput;
  static Engine* instance_;
  struct System {
    int id;
    std::function<void(float)> step;
  };
  std::vector<System> fixedSystems_;
  int nextSystemId_ = 1;
  std::string pendingScene_;
  std::string activeScene_;
  bool quitRequested_ = false;
  bool quitDone_ = false;
};

}  // namespace zd
