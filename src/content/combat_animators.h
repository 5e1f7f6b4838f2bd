// The animation state machines of heroes and monsters, with the clip events that drive
// the fight: the throw releases its projectile (startShotSpear) and ends (finishShot), the
// melee strike opens and closes its attack window (AttackPlayerNear,
// CancelAttackPlayerNear), and a fallen hero's "die2" ends in deadOut, so a level whose
// every hero has fallen is lost. No monster clip calls findAtkHero: a monster fighting a
// hero does not end the level.
#pragma once

#include <memory>

namespace zd {
class AnimatorController;
}

namespace content {

// Clip lengths and event times, in seconds at speed 1.
struct CombatClips {
  static constexpr float kIdle = 1.0f;
  static constexpr float kRun = 0.6f;
  static constexpr float kStrike = 0.8f;  // melee "attack", looping: one window a pass
  static constexpr float kStrikeOpen = 0.3f;
  static constexpr float kStrikeClose = 0.5f;
  static constexpr float kThrow = 0.6f;  // ranged "attack", once per throw
  static constexpr float kThrowRelease = 0.3f;
  static constexpr float kVictory = 1.2f;
  static constexpr float kDie = 1.5f;  // deadOut at its end
  static constexpr float kMonsterRun = 0.8f;
  static constexpr float kMonsterAttack = 1.0f;
  static constexpr float kMonsterHurt = 0.3f;
  static constexpr float kMonsterDead = 1.0f;
};

// Shared by every hero or monster of a kind; each Animator keeps its own state.
std::shared_ptr<const zd::AnimatorController> MeleeHeroController();
std::shared_ptr<const zd::AnimatorController> RangedHeroController();
std::shared_ptr<const zd::AnimatorController> MonsterController();

}  // namespace content
