// The freeze skill's state: while it is on every monster stands still (its pose frozen,
// the freeze effect on it) and still takes damage. It ends by itself after
// timerDongBangMax seconds of game time, and its countdown stops once the level is won or
// lost. One per scene, created on first use.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class GameObject;
}

namespace game {

class FreezeAllEnemies : public zd::Behaviour {
 public:
  static zd::Handle<FreezeAllEnemies> instance;

  bool IsDongBangAllEnemy = false;
  float timerDongBang = 0;
  float timerDongBangMax = 5;
  // The freeze skill's button, made interactable again when the freeze ends (optional).
  zd::Handle<zd::GameObject> BtnSkillDongBang;

  // The scene's freeze state, created on an object of its own when there is none.
  static FreezeAllEnemies& Ensure();
  // On when a live freeze state has its flag set.
  static bool Active();

  // Starts the freeze (again): flag on, timer 0, button not interactable.
  void StartFreeze();

  void Awake() override;
  void Update() override;
  void Describe(nlohmann::ordered_json& out) const override;
};

}  // namespace game
