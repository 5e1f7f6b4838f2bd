/*
 * Update homes the bullet on its target until OnTriggerStay lands the one hit, which may be on
 * another monster in the way.
 */
#include "combat/bullet_gun_enemy.h"

#include "combat/combat_paths.h"
#include "combat/enemy_gun.h"
#include "combat/idle_hunt_monster_controller.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace game {

void BulletGunEnemy::Start() { zd::Engine::Get().Destroy(&gameObject(), kLifetime); }

void BulletGunEnemy::Update() {
  // With its target gone the bullet hangs where it is until the lifetime set in Start ends.
  const zd::GameObject* t = target.Get();
  if (!t || spent_) return;
  // A fixed step per frame, as the bullet was tuned.
  transform().SetPosition(zd::MoveTowards(
      transform().position(), t->transform.position() + zd::Vec3{0, kAimHeight, 0}, speedBullet));
}

void BulletGunEnemy::OnTriggerStay(zd::Collider& other) {
  zd::GameObject& o = other.gameObject();
  if (spent_ || !o.CompareTag(combat::kTagMonster)) return;
  // Stay events repeat while the colliders overlap, so this is set before the damage is dealt.
  spent_ = true;
  if (auto* monster = o.GetComponent<idleHuntMonsterController>())
    monster->Damage(EnemyGun::CurrentBulletDamage());
  zd::Engine::Get().Destroy(&gameObject());
}

}  // namespace game
