// The robot skill: stands where the display put it and fires a pair of homing missiles
// at the monster nearest the session every timerMax seconds; after timerMaxDestroy
// seconds, or when the level ends, it explodes, gives its button back and goes.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class GameObject;
}

namespace game {

class RobotControl : public zd::Behaviour {
 public:
  std::string bulletRobot;  // the missile template (resource path)
  zd::Handle<zd::GameObject> posHandLeft;
  zd::Handle<zd::GameObject> posHandRight;
  zd::Handle<zd::GameObject> EffectShot_Left;
  zd::Handle<zd::GameObject> EffectShot_Right;
  float timerMax = 0.5f;
  float timerShooter = 0;
  zd::Handle<zd::GameObject> nearEnemy;
  float timerMaxDestroy = 4;
  float timerDestroy = 0;
  bool isHideShoot = false;
  float timerHideShootMax = 0.3f;
  float timerHideShoot = 0;
  zd::Handle<zd::GameObject> BtnSkillRobot;

  void Start() override;
  void Update() override;

 private:
  void ShowFlashes(bool shown);
  void Volley();
  bool leaving_ = false;
};

// A robot missile: faces its monster (aiming a little above it) and flies forward; one
// hit deals a fifth of a normal monster's full health, a fifteenth of a boss's. Deleted
// 1.4 s after it appeared whatever happens.
class BulletRobot : public zd::Behaviour {
 public:
  static constexpr float kLifetime = 1.4f;
  static constexpr float kAimHeight = 1.2f;

  zd::Handle<zd::GameObject> target;
  float speedBullet = 16;
  bool isTrigger = false;  // not used

  static float DamageTo(float startHealth, bool isBoss) {
    return isBoss ? startHealth / 15 : startHealth / 5;
  }

  void Start() override;
  void Update() override;
  void OnTriggerStay(zd::Collider& other) override;

 private:
  bool spent_ = false;
};

}  // namespace game
