/*
 * Times the robot's volleys and steers the missiles they launch. Volley asks the session for the
 * closest monster, turns the robot to it and hands it to both missiles as their target. From then
 * on each missile homes in through its own Update and deals its damage in OnTriggerStay, without
 * going back to the robot.
 */
#include "combat/robot_control.h"

#include "combat/combat_links.h"
#include "combat/combat_paths.h"
#include "combat/idle_hunt_monster_controller.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "session/idle_hero_game_manager.h"

namespace game {

// [SECTION] robot

void RobotControl::Start() {
  BtnSkillRobot = zd::Engine::Get().scene.FindByName(combat::kRobotButtonName);
}

void RobotControl::Update() {
  zd::Engine& engine = zd::Engine::Get();
  const float dt = engine.time.deltaTime;
  timerShooter += dt;
  timerDestroy += dt;
  // The time condition stays true once reached, so leaving_ makes sure the button, the explosion
  // and the removal happen only once.
  if (!leaving_ && (timerDestroy >= timerMaxDestroy || combat::IsEndGame())) {
    leaving_ = true;
    combat::SetButtonInteractable(BtnSkillRobot.Get(), true);
    combat::Explosion(transform().position(), false);
    engine.Destroy(&gameObject());  // at the end of this frame; the tick goes on
  }
  if (isHideShoot) {
    timerHideShoot += dt;
    // With the defaults the flashes show for 0.3 s of each 0.5 s between volleys.
    if (timerHideShoot >= timerHideShootMax) {
      ShowFlashes(false);
      isHideShoot = false;
    }
  }
  if (timerShooter >= timerMax) {
    // Reset before the target is known, so a volley that finds no monster waits a full timerMax
    // before the next try.
    timerShooter = 0;
    Volley();
  }
}

void RobotControl::Volley() {
  idleHeroGameManager* s = combat::Session();
  nearEnemy = s ? s->FindClosestEnemy() : nullptr;
  zd::GameObject* enemy = nearEnemy.Get();
  if (!enemy) return;
  ShowFlashes(true);
  isHideShoot = true;
  timerHideShoot = 0;
  transform().LookAt(enemy->transform.position());
  struct Launch {
    const zd::Handle<zd::GameObject>* hand;
    const char* name;
  };
  // Each hand is handled alone: an unset one fires from the robot's own place, and a failed spawn
  // does not stop the other missile.
  for (const Launch& l :
       {Launch{&posHandLeft, "BulletRobot_Left"}, Launch{&posHandRight, "BulletRobot_Right"}}) {
    const zd::GameObject* hand = l.hand->Get();
    const zd::Transform& at = hand ? hand->transform : transform();
    zd::GameObject* missile = combat::Spawn(bulletRobot, at.position(), at.rotation());
    if (!missile) continue;
    missile->name = l.name;
    if (auto* b = missile->GetComponent<BulletRobot>()) b->target = enemy;
  }
}

void RobotControl::ShowFlashes(bool shown) {
  for (const auto* flash : {&EffectShot_Left, &EffectShot_Right})
    if (zd::GameObject* f = flash->Get()) f->SetActive(shown);
}

// [SECTION] missile

void BulletRobot::Start() { zd::Engine::Get().Destroy(&gameObject(), kLifetime); }

void BulletRobot::Update() {
  const zd::GameObject* t = target.Get();
  // Without a target the missile hangs where it is until its lifetime runs out.
  if (!t || spent_) return;
  // Turning comes before moving, since the step follows the new forward direction; this is what
  // makes it home in.
  transform().LookAt(t->transform.position() + zd::Vec3{0, kAimHeight, 0});
  transform().Translate(transform().forward() * (speedBullet * zd::Engine::Get().time.deltaTime),
                        zd::Space::World);
}

void BulletRobot::OnTriggerStay(zd::Collider& other) {
  zd::GameObject& o = other.gameObject();
  // Whichever monster is touched first takes the hit, even if it is not the target; spent_ keeps
  // contacts after that from counting.
  if (spent_ || !o.CompareTag(combat::kTagMonster)) return;
  auto* monster = o.GetComponent<idleHuntMonsterController>();
  if (!monster) return;
  spent_ = true;
  combat::Explosion(transform().position(), true);
  monster->Damage(DamageTo(monster->startHealth, monster->isBoss));
  zd::Engine::Get().Destroy(&gameObject());
}

}  // namespace game
