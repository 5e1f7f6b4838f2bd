// Timer service: numbered repeating or counted timers advanced by a host each frame.
// Removal is queued and applied by Remove(), never inside Tick().
#pragma once

#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

class stg3DTime : public zd::Behaviour {
 public:
  struct Timer {
    int id = 0;
    bool isActive = true;
    float rate = 0;
    int ticks = 0;  // 0: without end
    int ticksElapsed = 0;
    float last = 0;
    std::function<void(int)> callBack;
    void Tick(float frameTime);
  };

  // The live service of the scene.
  static zd::Handle<stg3DTime> time;

  std::vector<int> removalPending;
  int idCounter = 0;
  std::vector<Timer> timers;

  void Awake() override;
  int AddTimer(float rate, std::function<void(int)> callBack);
  int AddTimer(float rate, int ticks, std::function<void(int)> callBack);
  int getTimersCount() const { return static_cast<int>(timers.size()); }
  void clearAllTimers();
  void RemoveTimer(int id);
  void Tick();
  void Remove();
  void Describe(nlohmann::ordered_json& out) const override;
};
