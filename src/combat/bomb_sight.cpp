/*
 * Moves the plane's two drop points so that each bomb meets a walking monster. Start saves where
 * the hands rest; then each Update first books a bomb that has gone, then picks a target with
 * Choose and places the next hand at AimPoint. The shared state is aimed_, which must survive from
 * one frame to the next so that a bomb is booked on the monster it was laid for.
 */
#include "combat/bomb_sight.h"

#include <cmath>
#include <limits>

#include "combat/combat_links.h"
#include "combat/freeze_all_enemies.h"
#include "combat/idle_hunt_monster_controller.h"
#include "combat/may_bay_control.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "session/idle_hero_game_manager.h"

namespace game {

void BombSight::Start() {
  plane_ = gameObject().GetComponent<MayBayControl>();
  if (MayBayControl* p = plane_.Get()) {
    if (zd::GameObject* h = p->posHand1.Get()) restHand1_ = h->transform.localPosition;
    if (zd::GameObject* h = p->posHand2.Get()) restHand2_ = h->transform.localPosition;
    // Starting from the plane's own count keeps the first Update from booking a bomb that never
    // fell.
    lastCount_ = p->countBulletMayBay;
  }
}

zd::Vec3 BombSight::AimPoint(const idleHuntMonsterController& monster, float dropHeight) {
  const zd::GameObject& g = monster.gameObject();
  zd::Vec3 at = g.transform.position();
  if (const auto* box = g.GetComponent<zd::BoxCollider>()) at = box->bounds().Center();
  if (!monster.IsMove || FreezeAllEnemies::Active()) return at;
  const float g0 = std::fabs(zd::Engine::Get().physics.world().Gravity().y);
  const float fall = dropHeight - at.y;
  // Without gravity or height to fall through there is no fall time to compute, so the aim stays
  // on the box centre.
  if (g0 <= 0 || fall <= 0) return at;
  zd::Vec3 way = monster.currDestinationPos - g.transform.position();
  way.y = 0;
  const float left = way.Length();
  if (left <= 0) return at;
  // Fall time is sqrt(2h/g): a 4.9 drop at gravity 9.8 takes 1 s, so a monster at speed 2 with 5
  // left to walk is led by 2. The walk is capped at the destination, where the monster stops.
  const float walk = std::min(left, monster.speedEnemy * std::sqrt(2 * fall / g0));
  return at + way * (walk / left);
}

idleHuntMonsterController* BombSight::Choose(zd::Vec3 plane) const {
  idleHeroGameManager* s = combat::Session();
  if (!s) return nullptr;
  idleHuntMonsterController* best = nullptr;
  int bestBombs = std::numeric_limits<int>::max();
  float bestBehind = std::numeric_limits<float>::infinity();
  for (const auto& handle : s->currMonsterList) {
    idleHuntMonsterController* m = handle.Get();
    if (!m || m->currentHealth <= 0 || !m->gameObject().activeInHierarchy()) continue;
    const zd::Vec3 d = m->transform().position() - plane;
    if (std::fabs(d.x) > reachAcross || std::fabs(d.z) > reachAlong) continue;
    // Fewest bombs wins before position counts: an unbombed monster at d.z 5 beats one bombed once
    // at d.z -3.
    const auto laid = bombsOn_.find(m->gameObject().serial());
    const int bombs = laid == bombsOn_.end() ? 0 : laid->second;
    // The plane flies up the road: the monster furthest behind leaves its reach first.
    if (bombs < bestBombs || (bombs == bestBombs && d.z < bestBehind)) {
      best = m;
      bestBombs = bombs;
      bestBehind = d.z;
    }
  }
  return best;
}

void BombSight::Update() {
  MayBayControl* p = plane_.Get();
  if (!p || p->leaving()) return;
  // A bomb went since the last look: it was laid on the monster aimed at.
  if (p->countBulletMayBay != lastCount_) {
    // Must run before aimed_ is replaced below, or the bomb would count against the next target.
    if (zd::GameObject* m = aimed_.Get()) ++bombsOn_[m->serial()];
    lastCount_ = p->countBulletMayBay;
  }
  // An odd bullet count makes posHand1 the next drop point, an even one posHand2.
  const bool first = p->countBulletMayBay % 2 != 0;
  zd::GameObject* hand = (first ? p->posHand1 : p->posHand2).Get();
  if (!hand) return;
  idleHuntMonsterController* target = Choose(transform().position());
  aimed_ = target ? &target->gameObject() : nullptr;
  if (!target) {
    hand->transform.localPosition = first ? restHand1_ : restHand2_;
    return;
  }
  // Worked out from the saved rest position, because the hand itself may still hang over an
  // earlier target. Only its height is used.
  const zd::Vec3 rest = transform().TransformPoint(first ? restHand1_ : restHand2_);
  zd::Vec3 at = AimPoint(*target, rest.y);
  at.y = rest.y;
  hand->transform.SetPosition(at);
}

}  // namespace game
