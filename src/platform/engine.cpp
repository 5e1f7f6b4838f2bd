/*
 * Runs the game one frame at a time and owns the order of its phases: scene load, queued
 * main-thread work, input, fixed steps, Start, Update, LateUpdate, scheduler, tweens, removal of
 * destroyed objects, drawing. Game code relies on that order. The rest builds objects from
 * registered templates and scenes between BeginBatch and EndBatch, and passes pause and quit on to
 * the scene.
 */
#include "platform/engine.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/ui/ui_input.h"

namespace zd {

Engine* Engine::instance_ = nullptr;

Engine::Owned::Owned()
    : services(std::make_unique<Services>()), audio(std::make_unique<AudioState>()) {
  ObjectTable::Install(&objects);
}

// Members go in reverse: the routing, audio and services while the table is still current.
Engine::Owned::~Owned() = default;

Engine::Engine() {
  if (instance_) Log::Error("a second engine replaces the first");
  instance_ = this;
  scene.SetScheduler(&scheduler);
}

Engine::~Engine() {
  // Scheduled calls hold pointers to components, so they go before the scene that holds those
  // components.
  scheduler.Clear();
  tweens.Clear();
  scene.Clear();
  // From here on the static fronts read the engine-less state; what the engine owns goes
  // with its members.
  if (instance_ == this) instance_ = nullptr;
}

void Engine::Frame(double dt) {
  // A scene asked for last frame loads here, so its objects start and update before it is
  // first drawn (drawn at the end of the frame that asked, it would show its templates'
  // values for a frame).
  if (!pendingScene_.empty()) {
    std::string name;
    // Taken out before loading, so a LoadScene made while the new scene is built stays pending for
    // the next frame.
    name.swap(pendingScene_);
    LoadSceneNow(name);
  }
  mainThread.Drain();
  input.BeginFrame();

  float unscaled = static_cast<float>(std::max(0.0, dt));
  // The cap bounds how many fixed steps follow a stall. With a cap of 0.1 and scale 1, a 2 s frame
  // moves game time by 0.1 s but unscaled time and the clock by 2 s.
  float capped = std::min(unscaled, time.maximumDeltaTime);
  time.unscaledDeltaTime = unscaled;
  time.deltaTime = capped * time.timeScale;
  time.time += time.deltaTime;
  time.unscaledTime += unscaled;
  scheduler.SetClock(time.time, time.unscaledTime, time.frameCount);

  // Fixed steps: the step never varies; the accumulator carries the remainder.
  time.fixedAccumulator += time.deltaTime;
  const double step = time.fixedDeltaTime;
  const float frameDelta = time.deltaTime;
  // The 1e-9 lets a step run when rounding leaves the sum just short of it; a step of zero would
  // never end the loop. With a step of 0.02, 0.05 gives two steps and carries 0.01.
  while (step > 0 && time.fixedAccumulator + 1e-9 >= step) {
    time.fixedAccumulator -= step;
    time.fixedTime += step;
    time.inFixedStep = true;
    // Code that reads deltaTime inside a fixed step gets the step's length; the frame's own value
    // is put back before Update.
    time.deltaTime = time.fixedDeltaTime;
    scene.RunFixedUpdate();
    physics.Step(time.fixedDeltaTime);
    for (size_t i = 0; i < fixedSystems_.size(); ++i) fixedSystems_[i].step(time.fixedDeltaTime);
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
  }

  for (size_t i = 0; i < preUpdateSystems.size(); ++i) preUpdateSystems[i]();
  scene.RunStart();
  scene.RunUpdate();
  scene.RunLateUpdate();
  scheduler.Tick(time.time, time.unscaledTime, time.frameCount, scene);
  tweens.Tick(time.deltaTime, unscaled);
  scene.FlushDestroyed();

  if (onRender) onRender();
  clock.Advance(unscaled);
  // Raised last, so the whole frame sees one number.
  ++time.frameCount;
}

GameObject* Engine::Build(const std::function<GameObject*(Scene&)>& build) {
  scene.BeginBatch();
  GameObject* root = build(scene);
  scene.EndBatch();
  return root;
}

GameObject* Engine::Instantiate(std::string_view path, Vec3 position, Quat rotation,
                                Transform* parent) {
  const PrefabFactory* factory = prefabs.Lookup(path);
  if (!factory) {
    Log::Error("no template at \"" + std::string(path) + "\"");
    return nullptr;
  }
  // The root is placed before the batch ends. The overload without a position leaves it where the
  // template put it.
  scene.BeginBatch();
  GameObject* root = (*factory)(scene, parent);
  if (root) {
    root->transform.SetPosition(position);
    root->transform.SetRotation(rotation);
  }
  scene.EndBatch();
  return root;
}

GameObject* Engine::Instantiate(std::string_view path, Transform* parent) {
  const PrefabFactory* factory = prefabs.Lookup(path);
  if (!factory) {
    Log::Error("no template at \"" + std::string(path) + "\"");
    return nullptr;
  }
  scene.BeginBatch();
  GameObject* root = (*factory)(scene, parent);
  scene.EndBatch();
  return root;
}

void Engine::Destroy(GameObject* object, float delay) {
  if (!object) return;
  if (delay > 0)
    scheduler.DestroyAfter(object, delay);
  else
    scene.Destroy(object);
}

// Only the last name asked for in a frame is loaded.
void Engine::LoadScene(std::string name) { pendingScene_ = std::move(name); }

bool Engine::LoadSceneNow(std::string_view name) {
  // Looked up before anything is cleared, so an unknown name leaves the running scene and its name
  // as they are.
  const SceneBuilder* builder = scenes.Lookup(name);
  if (!builder) {
    Log::Error("no scene named \"" + std::string(name) + "\"");
    return false;
  }
  scene.ClearForLoad();
  // Set before the builder runs, so objects being built already see the new name.
  activeScene_ = std::string(name);
  scene.BeginBatch();
  (*builder)(scene);
  scene.EndBatch();
  if (onSceneLoaded) onSceneLoaded(activeScene_);
  return true;
}

void Engine::ApplicationPause(bool paused) { scene.BroadcastApplicationPause(paused); }

void Engine::ApplicationQuit() {
  if (quitDone_) return;
  // Set before the broadcast, so a hook that calls this again returns at once.
  quitDone_ = true;
  quitRequested_ = true;
  scene.BroadcastApplicationQuit();
}

int Engine::AddFixedStepSystem(std::function<void(float)> step) {
  fixedSystems_.push_back({nextSystemId_, std::move(step)});
  return nextSystemId_++;
}

void Engine::RemoveFixedStepSystem(int id) {
  // Ids are not reused, so an old one removes nothing.
  fixedSystems_.erase(std::remove_if(fixedSystems_.begin(), fixedSystems_.end(),
                                     [id](const System& s) { return s.id == id; }),
                      fixedSystems_.end());
}

}  // namespace zd
