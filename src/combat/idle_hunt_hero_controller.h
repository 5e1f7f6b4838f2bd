// A hero on the merge board. Only what the session reads and writes is here so far: the
// hero's kind and level, its area, its rest position and its health bar. Fighting comes
// with the combat behaviour.
#pragma once

#include <cstdint>

#include "persistence/type_player.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace zd {
class GameObject;
}

namespace game {

class idleHuntHeroController : public zd::Behaviour {
 public:
  static constexpr float kStopNavDelay = 0.02f;

  TYPE_PLAYER typePlayer = TYPE_PLAYER::NEAR;
  int32_t areaID = 0;
  int32_t heroLevel = 1;  // 1..10
  zd::Vec3 oriLocalPostion;
  int32_t belongedToAreaID = 0;
  zd::Handle<zd::GameObject> ObjectHP;  // a melee hero's health bar
  float currentHP = 0;
  float MAX_HP = 0;  // 0 until the first fight tick fills it

  // Each time it becomes active the hero settles on its rest position in the area.
  void OnEnable() override;

  // Posture changes of the animation state machine; the state machine comes with the
  // combat behaviour.
  void IdleStart() {}
  void victoryStart() {}

  void Describe(nlohmann::ordered_json& out) const override;
};

}  // namespace game
