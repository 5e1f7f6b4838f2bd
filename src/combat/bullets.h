// Thrown spears and arrows: a projectile homes on one body part of its monster along a
// rising and falling arc, deals the thrower's damage on impact, sticks in the body part
// (inactive, still listed in the session's spearList) and is cleaned away with the monster
// or at the level's end. Without an aimed part, or after 10 s without impact, it unlists
// and deletes itself.
#pragma once

#include "combat/combat_attribs.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace zd {
class GameObject;
}

namespace game {

// The arc of one throw.
struct SpearLaunch {
  float halfFlightTime = 0;  // H
  float verticalSpeed = 0;   // initial upward speed
  float angle = 0;           // launch pitch, degrees (nose up)
  float angleSpeed = 0;      // pitch change per second, degrees
};

class ArcProjectile : public zd::Behaviour {
 public:
  static constexpr float kAutoDisappearDelay = 10.0f;
  static constexpr float kFixedRiseSpeed = 2.94f;  // slow throws rise at this speed

  const float g = 9.8f;
  zd::Vec3 target;  // written by the thrower, never read
  spearAttrib attrib;
  zd::Handle<zd::GameObject> targetTransform;  // the aimed body part
  bool isHited = false;
  bool isHitGround = false;  // reserved; cleared when disabled, never set
  bool isPitched = false;    // stuck in a body part
  float speed = 10;          // along the line to the target, units per second
  float verticalSpeed = 0;
  zd::Vec3 moveDirection;
  float angleSpeed = 0;
  float angle = 0;
  float time = 0;

  // Half the flight time H = D / speed / 2; slow throws (below minPitchPower) rise with the
  // fixed speed, others with H x g, which brings them back to launch height after 2H.
  static SpearLaunch ComputeLaunch(float distance, float speed, float minPitchPower);

  // Launch towards targetPos dealing `attack`, homing on `part` (may be none).
  void startSpearFly(zd::Vec3 targetPos, float attack, zd::GameObject* part);
  // Unlists and deletes the projectile if the session lists it; otherwise nothing.
  void autoDisappear();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnCollisionEnter(const zd::Collision& collision) override;
  void Describe(nlohmann::ordered_json& out) const override;

 private:
  void SetPitch(float degrees);
  void SetShapeAndTrail(bool enabled);
};

// The projectile behaviour every hero projectile template carries.
class Bullets final : public ArcProjectile {};

// The same behaviour under a second name.
class Lasers final : public ArcProjectile {};

}  // namespace game
