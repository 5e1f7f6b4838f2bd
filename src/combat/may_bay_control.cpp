/*
 * Flies the plane and lets each bomb act on its own once dropped. MayBayControl::Start finds the
 * button and the end point by scene name; Update then runs its timers on frame time and calls
 * DropBomb, which spawns a bomb at one of two hands. A bomb turns trigger contacts into explosions
 * and at most one Damage call on a monster. Plane and bombs each poll combat::IsEndGame.
 */
#include "combat/may_bay_control.h"

#include "combat/combat_links.h"
#include "combat/combat_paths.h"
#include "combat/idle_hunt_monster_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace game {

// [SECTION] plane

void MayBayControl::Start() {
  zd::Scene& scene = zd::Engine::Get().scene;
  BtnSkillMayBay = scene.FindByName(combat::kPlaneButtonName);
  if (const zd::GameObject* end = scene.FindByName(combat::kPlaneEndName)) {
    const zd::Vec3 p = end->transform.position();
    // The marker gives only x and z; the flight ends at kFlyHeight whatever height the marker has.
    PosEnd = {p.x, kFlyHeight, p.z};
  } else {
    zd::Log::Error("plane: no \"PosEndPlane\" in the scene; it stays where it arrived");
    PosEnd = transform().position();
  }
}

void MayBayControl::Update() {
  zd::Engine& engine = zd::Engine::Get();
  if (leaving_) return;  // hangs still until it goes
  const float dt = engine.time.deltaTime;
  timerDestroy += dt;
  timeStart += dt;
  if (timerDestroy >= timerMaxDestroy || combat::IsEndGame()) {
    leaving_ = true;
    combat::SetButtonInteractable(BtnSkillMayBay.Get(), true);
    engine.Destroy(&gameObject(), kLeaveDelay);
    return;
  }
  transform().SetPosition(zd::MoveTowards(transform().position(), PosEnd, kFlySpeed * dt));
  if (timeStart >= MaxTimeStart) isShootStart = true;
  // The count is the number of the next bomb and starts at 1, so bomb 17 still drops and 18 ends
  // the dropping.
  if (!isShootStart || countBulletMayBay > kMaxBombs) return;
  timerShooter += dt;
  if (timerShooter >= timerMax) {
    timerShooter = 0;
    DropBomb();
    countBulletMayBay += 1;
    timerMax = engine.random.Range(0.1f, 0.3f);
  }
}

void MayBayControl::DropBomb() {
  // Odd numbers leave from posHand1, even ones from posHand2; an unset hand falls back to the
  // plane itself.
  const bool first = countBulletMayBay % 2 != 0;
  const zd::GameObject* hand = (first ? posHand1 : posHand2).Get();
  const zd::Transform& at = hand ? hand->transform : transform();
  if (zd::GameObject* bomb = combat::Spawn(bulletMayBay, at.position(), at.rotation()))
    bomb->name = first ? "BulletMayBay1" : "BulletMayBay2";
}

// [SECTION] bomb

void BulletMayBay::Start() { zd::Engine::Get().Destroy(&gameObject(), kLifetime); }

void BulletMayBay::Update() {
  if (combat::IsEndGame()) zd::Engine::Get().Destroy(&gameObject());
}

void BulletMayBay::OnTriggerStay(zd::Collider& other) {
  zd::GameObject& o = other.gameObject();
  if (o.name == combat::kGroundName) {
    // Repeats every physics tick on the ground; the sound does not restart while playing.
    combat::Explosion(transform().position(), true);
    if (!onGround_) {
      onGround_ = true;
      zd::Engine::Get().Destroy(&gameObject(), kGroundLinger);
    }
    return;
  }
  // The ground branch leaves spent_ alone, so a bomb lingering there can still hurt a monster, but
  // never a second one.
  if (spent_ || !o.CompareTag(combat::kTagMonster)) return;
  auto* monster = o.GetComponent<idleHuntMonsterController>();
  if (!monster) return;
  spent_ = true;
  combat::Explosion(transform().position(), true);
  monster->Damage(DamageTo(monster->startHealth, monster->isBoss));
  zd::Engine::Get().Destroy(&gameObject());
}

}  // namespace game
