/*
 * Flies a thrown projectile from launch to impact or removal. startSpearFly takes its arc from
 * ComputeLaunch, Update then adds a homing step and a rise-and-fall step each frame, and
 * OnCollisionEnter deals the damage and parks the projectile in the body part. OnEnable and
 * OnDisable start and cancel the timeout and reset the flags for the next activation.
 * autoDisappear is the way out for a projectile that loses its target or runs out of time.
 */
#include "combat/bullets.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "combat/combat_links.h"
#include "combat/combat_paths.h"
#include "combat/idle_hunt_monster_controller.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui/trail_effect.h"
#include "session/idle_hero_game_manager.h"

namespace game {

SpearLaunch ArcProjectile::ComputeLaunch(float distance, float speed, float minPitchPower) {
  SpearLaunch l;
  l.halfFlightTime = speed > 0 ? 0.5f * distance / speed : 0;
  l.verticalSpeed = speed < minPitchPower ? kFixedRiseSpeed : l.halfFlightTime * 9.8f;
  const double ratio = speed > 0 ? static_cast<double>(l.verticalSpeed) / speed : 0;
  l.angle = static_cast<float>(std::atan(ratio) * 57.29577951308232);
  // A throw at its own target (no flight time) keeps its pitch instead of dividing by 0.
  l.angleSpeed = l.halfFlightTime > 0 ? l.angle / l.halfFlightTime : 0;
  return l;
}

void ArcProjectile::startSpearFly(zd::Vec3 targetPos, float attack, zd::GameObject* part) {
  time = 0;
  const float distance = zd::Distance(transform().position(), targetPos);
  targetTransform = part;
  attrib.currAttack = attack;
  const idleHeroGameManager* s = combat::Session();
  const SpearLaunch l = ComputeLaunch(distance, speed, s ? s->baseMinPitchPower : 3.0f);
  verticalSpeed = l.verticalSpeed;
  // LookAt sets the heading and must come before SetPitch, which keeps the current yaw and
  // replaces the pitch. A target at the projectile's own position gives no direction to look in.
  if ((targetPos - transform().position()).SqrLength() > 0) transform().LookAt(targetPos);
  angle = l.angle;
  SetPitch(-angle);
  angleSpeed = l.angleSpeed;
  moveDirection = targetPos - transform().position();
}

void ArcProjectile::Update() {
  if (isHited || isHitGround || isPitched) return;
  const zd::GameObject* part = targetTransform.Get();
  // A part already marked for deletion counts as gone, although its handle still resolves.
  if (!part || part->destroying()) {
    autoDisappear();
    return;
  }
  const float dt = zd::Engine::Get().time.deltaTime;
  // Taken afresh each frame, so the flight follows a moving part rather than the point given at
  // launch.
  moveDirection = part->transform.position() - transform().position();
  time += dt;
  transform().Translate(moveDirection.Normalized() * speed * dt, zd::Space::World);
  // The rise speed shrinks by g each second: 4.9 at launch is 0 after 0.5 s and -4.9 after 1 s.
  transform().Translate(zd::Vec3::Up() * ((verticalSpeed - g * time) * dt), zd::Space::World);
  // The tip turns from -angle (up) through level at mid-flight to +angle (down).
  SetPitch(angleSpeed * time - angle);
}

void ArcProjectile::SetPitch(float degrees) {
  const zd::Vec3 e = transform().eulerAngles();
  transform().SetEulerAngles({degrees, e.y, e.z});
}

void ArcProjectile::OnEnable() {
  Invoke("autoDisappear", kAutoDisappearDelay, [this] { autoDisappear(); });
  isPitched = false;
  SetShapeAndTrail(true);
}

void ArcProjectile::OnDisable() {
  isHited = false;
  isHitGround = false;
  isPitched = false;
  // Sticking deactivates the object, so this also ends the 10 s timeout that would otherwise
  // delete a stuck projectile.
  CancelInvoke("autoDisappear");
}

void ArcProjectile::SetShapeAndTrail(bool enabled) {
  if (auto* box = gameObject().GetComponent<zd::BoxCollider>()) box->SetEnabled(enabled);
  if (zd::Transform* trail = transform().Find("trail"))
    if (auto* t = trail->gameObject().GetComponent<zd::TrailEffect>()) t->SetEnabled(enabled);
}

void ArcProjectile::OnCollisionEnter(const zd::Collision& collision) {
  zd::GameObject* o = collision.gameObject;
  if (!o || isPitched || isHited || isHitGround) return;
  if (!o->CompareTag(combat::kTagBody) && !o->CompareTag(combat::kTagHead) &&
      !o->CompareTag(combat::kTagShield))
    return;
  if (zd::Transform* trail = transform().Find("trail"))
    if (auto* t = trail->gameObject().GetComponent<zd::TrailEffect>()) t->SetEnabled(false);
  // Set before Damage so that a further contact cannot deal the damage twice.
  isHited = true;
  // The collider belongs to a body part; the monster's controller is looked for upwards from
  // there.
  if (auto* monster = o->GetComponentInParent<idleHuntMonsterController>())
    monster->Damage(attrib.currAttack);
  // Stuck: it stays in the body part, inactive and listed, until the monster goes.
  transform().SetParent(&o->transform, true);
  isPitched = true;
  if (auto* box = gameObject().GetComponent<zd::BoxCollider>()) box->SetEnabled(false);
  gameObject().SetActive(false);
}

void ArcProjectile::autoDisappear() {
  idleHeroGameManager* s = combat::Session();
  if (!s) return;
  auto& list = s->spearList;
  auto it = std::find(list.begin(), list.end(), zd::Handle<zd::GameObject>(&gameObject()));
  // Being listed is the condition for deletion: a repeated call finds no entry and does nothing.
  if (it == list.end()) return;
  list.erase(it);
  zd::Engine::Get().Destroy(&gameObject());
}

void ArcProjectile::Describe(nlohmann::ordered_json& out) const {
  out["speed"] = speed;
  out["attack"] = attrib.currAttack;
  if (isPitched) out["stuck"] = true;
}

}  // namespace game
