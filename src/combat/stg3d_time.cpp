/*
 * Keeps timers in a vector and fires their callbacks from Tick. A counted timer that has used up
 * its ticks turns inactive and queues its id, and the next Remove erases it, so the vector does
 * not shrink during the walk for that reason.
 */
#include "combat/stg3d_time.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine.h"

zd::Handle<stg3DTime> stg3DTime::time;

void stg3DTime::Awake() { time = this; }

int stg3DTime::AddTimer(float rate, std::function<void(int)> callBack) {
  return AddTimer(rate, 0, std::move(callBack));
}

int stg3DTime::AddTimer(float rate, int ticks, std::function<void(int)> callBack) {
  Timer t;
  t.id = ++idCounter;
  // A negative rate becomes 0, which fires on every Tick.
  t.rate = std::max(0.0f, rate);
  t.ticks = std::max(0, ticks);
  t.callBack = std::move(callBack);
  timers.push_back(std::move(t));
  return idCounter;
}

void stg3DTime::clearAllTimers() {
  timers.clear();
  removalPending.clear();
}

// Only queues the id: the timer can still fire until Remove runs.
void stg3DTime::RemoveTimer(int id) { removalPending.push_back(id); }

void stg3DTime::Timer::Tick(float frameTime) {
  last += frameTime;
  if (isActive && last >= rate) {
    ++ticksElapsed;
    // The excess is dropped, not carried over: rate 0.1 with 0.03 s frames fires every 0.12 s.
    last = 0;
    if (callBack) {
      auto fn = callBack;  // the call may add timers and move this one
      fn(id);
    }
  }
}

void stg3DTime::Tick() {
  const float dt = zd::Engine::Get().time.deltaTime;
  // Length re-read each step: timers added by callbacks tick in the same walk.
  for (size_t i = 0; i < timers.size(); ++i) {
    timers[i].Tick(dt);
    Timer& t = timers[i];
    if (t.ticks > 0 && t.ticksElapsed == t.ticks && t.isActive) {
      t.isActive = false;
      if (stg3DTime* live = time.Get())
        live->RemoveTimer(t.id);
      else
        RemoveTimer(t.id);
    }
  }
}

void stg3DTime::Remove() {
  if (removalPending.empty()) return;
  for (int id : removalPending) {
    // An id queued twice or already gone finds nothing and is skipped.
    auto it =
        std::find_if(timers.begin(), timers.end(), [id](const Timer& t) { return t.id == id; });
    if (it != timers.end()) timers.erase(it);
  }
  removalPending.clear();
}

void stg3DTime::Describe(nlohmann::ordered_json& out) const {
  out["timers"] = timers.size();
  out["idCounter"] = idCounter;
}
