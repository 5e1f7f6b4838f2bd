// The plane skill: flies from where the display put it towards "PosEndPlane" and, after
// MaxTimeStart seconds, drops up to 17 bombs, alternating between its two drop points at
// random gaps of 0.1 to 0.3 s; after timerMaxDestroy seconds, or when the level ends, it
// gives its button back, hangs still for a second and goes.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace zd {
class GameObject;
}

namespace game {

class MayBayControl : public zd::Behaviour {
 public:
  static constexpr int kMaxBombs = 17;
  static constexpr float kFlySpeed = 5;
  static constexpr float kFlyHeight = 2;
  static constexpr float kLeaveDelay = 1;

  std::string bulletMayBay;  // the bomb template (resource path)
  zd::Handle<zd::GameObject> posHand1;
  zd::Handle<zd::GameObject> posHand2;
  float timerMax = 0.15f;
  float timerShooter = 0;
  float timeStart = 0;
  float MaxTimeStart = 0.8f;
  bool isShootStart = false;
  float timerMaxDestroy = 5;
  float timerDestroy = 0;
  zd::Handle<zd::GameObject> BtnSkillMayBay;
  zd::Vec3 PosEnd;
  int countBulletMayBay = 1;  // number of the next bomb
  // Declared for the editor; no behaviour reads them.
  zd::Handle<zd::GameObject> nearPlayer;
  std::vector<zd::Vec3> listPos;
  zd::Vec3 CurrentPos;
  bool isShooter = false;
  float movementSpeed = 1;
  float rotationSpeed = 5;
  zd::Handle<zd::GameObject> target;
  bool isMoveCircle = false;

  void Start() override;
  void Update() override;
  bool leaving() const { return leaving_; }

 private:
  void DropBomb();
  bool leaving_ = false;
};

// A plane bomb: falls by its template's physics body; on the ground it explodes (again
// every physics tick while it overlaps) and goes 0.4 s later; on a monster it explodes and
// deals half a normal monster's full health, a third of a boss's. Deleted 1.5 s after it
// appeared whatever happens, and at once when the level ends.
class BulletMayBay : public zd::Behaviour {
 public:
  static constexpr float kLifetime = 1.5f;
  static constexpr float kGroundLinger = 0.4f;

  zd::Handle<zd::GameObject> target;  // not used
  float speedBullet = 6;              // not used
  bool isTrigger = false;             // not used

  static float DamageTo(float startHealth, bool isBoss) {
    return isBoss ? startHealth / 3 : startHealth * 0.5f;
  }

  void Start() override;
  void Update() override;
  void OnTriggerStay(zd::Collider& other) override;

 private:
  bool onGround_ = false;
  bool spent_ = false;
};

}  // namespace game
