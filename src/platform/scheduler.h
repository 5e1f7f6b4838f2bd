// Delayed work owned by components: named delayed calls, scripted sequences and
// destroy-after-delay. Cancelled with their owner (inactive or destroyed).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"

namespace zd {

class Component;
class GameObject;
class Scene;

// A list of steps run in order; waits pause it. Build it right after StartSequence().
class Sequence {
 public:
  Sequence& Wait(float seconds);          // scaled time: time scale 0 holds it
  Sequence& WaitRealtime(float seconds);  // unscaled time
  Sequence& WaitFrames(int frames);
  Sequence& WaitUntil(std::function<bool()> condition);
  Sequence& Do(std::function<void()> action);
  void Stop() { stopped_ = true; }
  bool running() const { return !stopped_ && pc_ < steps_.size(); }

 private:
  friend class Scheduler;
  enum class Kind { Wait, WaitRealtime, WaitFrames, WaitUntil, Do };
  struct Step {
    Kind kind;
    double amount = 0;
    std::function<bool()> condition;
    std::function<void()> action;
  };
  Component* owner_ = nullptr;
  std::vector<Step> steps_;
  size_t pc_ = 0;
  bool waiting_ = false;
  double waitTarget_ = 0;
  bool stopped_ = false;
};

class Scheduler {
 public:
  void Invoke(Component* owner, std::string name, float delay, float repeat,
              std::function<void()> fn);
  void CancelInvoke(const Component* owner, std::string_view name);  // empty name: all
  bool IsInvoking(const Component* owner, std::string_view name) const;
  Sequence& StartSequence(Component* owner);
  void StopSequences(const Component* owner);
  void CancelOwner(const Component* owner);
  void DestroyAfter(GameObject* object, float delay);
  size_t PendingCount() const { return invokes_.size() + sequences_.size(); }

  // The frame's clocks, set when a frame starts: delays asked for during the frame count
  // from this frame's time, not from the last tick's.
  void SetClock(double scaledTime, double unscaledTime, uint64_t frame);

  // Runs what is due. Times are the engine's scaled and unscaled clocks.
  void Tick(double scaledTime, double unscaledTime, uint64_t frame, Scene& scene);
  void Clear();

 private:
  struct InvokeEntry {
    Component* owner;
    std::string name;
    double due;
    float repeat;
    uint64_t order;
    std::function<void()> fn;
    bool alive = true;
  };
  struct DelayedDestroy {
    Handle<GameObject> target;
    double due;
  };
  std::vector<InvokeEntry> invokes_;
  std::vector<std::unique_ptr<Sequence>> sequences_;
  std::vector<DelayedDestroy> destroys_;
  std::vector<size_t> due_;  // Tick's list of due calls, kept between frames
  double scaledNow_ = 0, unscaledNow_ = 0;
  uint64_t frame_ = 0;
  uint64_t nextOrder_ = 1;
  bool ticking_ = false;
};

}  // namespace zd
