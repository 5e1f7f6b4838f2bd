/*
 * Builds three animation state machines in code and hands each out as one shared, read-only
 * object. The melee and ranged hero machines start from a common base, add their own attack state
 * with its events, and then take the same set of transitions. The monster machine is built
 * separately. State lengths and event times come from CombatClips, and events are plain names
 * fired at those times.
 */
#include "content/combat_animators.h"

#include "platform/animator_controller.h"

namespace content {

namespace {

using zd::AnimatorController;
using C = CombatClips;

// States "idle", "run", "attack", "victory", "die2"; bools "forwardRun", "attackThrow",
// "victory". "die2" is only played by name and never left.
std::shared_ptr<AnimatorController> HeroBase(const char* name) {
  // Leaves out "attack", which HeroTransitions names: each builder adds its own before calling it.
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  c->AddBool("forwardRun").AddBool("attackThrow").AddBool("victory");
  c->AddState("idle", C::kIdle, true)
      .AddState("run", C::kRun, true)
      .AddState("victory", C::kVictory, true)
      .AddState("die2", C::kDie, false);
  c->defaultState = "idle";
  c->AddEvent("die2", C::kDie, "deadOut");
  return c;
}

// Once attackThrow is false, forwardRun alone decides between run and idle, so exactly one of
// those two exits from attack matches. Victory leads only to idle.
void HeroTransitions(AnimatorController& c) {
  for (const char* from : {"idle", "run"}) {
    c.AddTransition(from, "attack", {{"attackThrow", true}});
    c.AddTransition(from, "victory", {{"victory", true}});
  }
  c.AddTransition("idle", "run", {{"forwardRun", true}});
  c.AddTransition("run", "idle", {{"forwardRun", false}});
  c.AddTransition("attack", "victory", {{"victory", true}});
  c.AddTransition("attack", "run", {{"attackThrow", false}, {"forwardRun", true}});
  c.AddTransition("attack", "idle", {{"attackThrow", false}, {"forwardRun", false}});
  c.AddTransition("victory", "idle", {{"victory", false}});
}

std::shared_ptr<const AnimatorController> BuildMelee() {
  auto c = HeroBase("HeroNear");
  // The clip loops, so while attackThrow holds, each 0.8 s pass has the window open from 0.3 s to
  // 0.5 s.
  c->AddState("attack", C::kStrike, true);
  c->AddEvent("attack", C::kStrikeOpen, "AttackPlayerNear");
  c->AddEvent("attack", C::kStrikeClose, "CancelAttackPlayerNear");
  HeroTransitions(*c);
  return c;
}

std::shared_ptr<const AnimatorController> BuildRanged() {
  auto c = HeroBase("HeroFar");
  // Not looping: one play gives one release at 0.3 s and one finishShot at 0.6 s, the clip's very
  // end.
  c->AddState("attack", C::kThrow, false);
  c->AddEvent("attack", C::kThrowRelease, "startShotSpear");
  c->AddEvent("attack", C::kThrow, "finishShot");
  HeroTransitions(*c);
  return c;
}

// States "idle", "run", "walk", "attack", "hurt", "dead"; bools "isRunning", "isWalking",
// "isAttacking", "isDead". "hurt" is played by name and returns to "idle" at its end.
std::shared_ptr<const AnimatorController> BuildMonster() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Monster";
  c->AddBool("isRunning").AddBool("isWalking").AddBool("isAttacking").AddBool("isDead");
  c->AddState("idle", C::kIdle, true)
      .AddState("run", C::kMonsterRun, true)
      .AddState("walk", C::kIdle, true)
      .AddState("attack", C::kMonsterAttack, true)
      .AddState("hurt", C::kMonsterHurt, false)
      .AddState("dead", C::kMonsterDead, false);
  c->defaultState = "idle";
  // Death can cut in from every state, and no transition leads out of it.
  c->AddAnyStateTransition("dead", {{"isDead", true}});
  for (const char* from : {"idle", "walk", "run"})
    c->AddTransition(from, "attack", {{"isAttacking", true}});
  for (const char* from : {"idle", "walk", "attack"})
    c->AddTransition(from, "run", {{"isRunning", true}});
  c->AddTransition("idle", "walk", {{"isWalking", true}});
  c->AddTransition("walk", "idle", {{"isWalking", false}});
  c->AddTransition("run", "idle", {{"isRunning", false}});
  c->AddTransition("attack", "idle", {{"isAttacking", false}});
  c->AddTransition("hurt", "idle", {}, true);
  return c;
}

}  // namespace

std::shared_ptr<const zd::AnimatorController> MeleeHeroController() {
  // Built on the first call and kept; const stops one user from changing the machine for the
  // others.
  static const std::shared_ptr<const AnimatorController> c = BuildMelee();
  return c;
}

std::shared_ptr<const zd::AnimatorController> RangedHeroController() {
  static const std::shared_ptr<const AnimatorController> c = BuildRanged();
  return c;
}

std::shared_ptr<const zd::AnimatorController> MonsterController() {
  static const std::shared_ptr<const AnimatorController> c = BuildMonster();
  return c;
}

}  // namespace content
