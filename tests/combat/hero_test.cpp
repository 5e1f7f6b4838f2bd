// Heroes in the fight: ranged attacks and their guard, throws, melee claims and strikes,
// death and the end poses.
#include <gtest/gtest.h>

#include <set>

#include "combat/bullets.h"
#include "combat/combat_fixture.h"
#include "platform/animator.h"

namespace game {
namespace {

using testing::CombatTest;

// Ranged heroes shoot at the session's CurrentEnemyNear, so those tests set it by hand. Melee
// heroes claim a monster themselves and keep it in their own currentEnemyNear. The tests place
// both sides, step frames and read the outcome from the hero's fields, the animator state and the
// session's lists. An attack sets lastAttackTime and isHeroStartShot, a later clip event releases
// the projectile into spearList, and the end of the throw clears the flag.
class HeroTest : public CombatTest {
 protected:
  int Projectiles() const {
    return CountNamed("Spear") + CountNamed("Arrow") + CountNamed("MagicBolt");
  }
};

TEST_F(HeroTest, ARangedHeroAttacksOnTheFirstTickItsTargetIsInReach) {
  idleHuntHeroController* hero = SpawnHero(TYPE_PLAYER::FAR, 1, {0, 0, 0});
  idleHuntMonsterController* m = SpawnMonster({6, 0.15f, 30}, 100);
  session->CurrentEnemyNear = &m->gameObject();
  // Starting one full delay in the past makes the first attack due at once: at time 0, 0 -
  // (-delay) already equals the delay.
  EXPECT_FLOAT_EQ(hero->lastAttackTime, -hero->repeatAttackDelay);
  Run(1);
  // Out of reach: it keeps turning to the target without attacking.
  EXPECT_FALSE(hero->isHeroStartShot);
  const zd::Vec3 facing = hero->transform().forward();
  // The target lies at x 6, z 30, so the direction's x to z ratio is 0.2. Its y stays 0 although
  // the monster stands at height 0.15: the hero turns about the vertical axis only.
  EXPECT_NEAR(facing.x / facing.z, 6.0f / 30.0f, 1e-3f);
  EXPECT_NEAR(facing.y, 0, 1e-5f);
  // Brings the target from about 30.6 units away to about 12.4, which is within reach.
  m->transform().SetPosition({-3, 0.15f, 12});
  Frames(1);
  EXPECT_TRUE(hero->isHeroStartShot);
  EXPECT_FLOAT_EQ(hero->lastAttackTime, static_cast<float>(engine->time.time));
  EXPECT_TRUE(hero->IsInvoking("shotSpear"));
}

TEST_F(HeroTest, NoSecondAttackStartsBeforeTheThrowEndsHoweverShortTheDelay) {
  CombatTuning fast;
  // Shorter than one frame (about 0.0167 s), so the delay can't hold an attack back and only the
  // throw in progress can.
  fast.repeatAttackDelay = 0.01f;
  idleHuntHeroController* hero = SpawnHero(TYPE_PLAYER::MAGE, 2, {0, 0, 0}, fast);
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 12}, 1e9f);
  session->CurrentEnemyNear = &m->gameObject();
  int attacks = 0, throws = 0;
  float last = hero->lastAttackTime;
  bool wasThrowing = false;
  for (int i = 0; i < 6 * 60; ++i) {
    Frames(1);
    // A changed lastAttackTime marks a new attack. wasThrowing still holds the state at the end of
    // the previous frame, so it must be false here.
    if (hero->lastAttackTime != last) {
      ++attacks;
      last = hero->lastAttackTime;
      EXPECT_FALSE(wasThrowing) << "a new attack while one was under way, frame " << i;
    }
    wasThrowing = hero->isHeroStartShot;
    throws = static_cast<int>(session->spearList.size());
  }
  EXPECT_GE(attacks, 4);
  // The newest attack may not have released its projectile when the loop stops, so throws may
  // trail attacks by one but never exceed them.
  EXPECT_GE(throws, attacks - 1);
  EXPECT_LE(throws, attacks);
}

TEST_F(HeroTest, AThrowReleasesAProjectileOfTheLevelsDamageAtTheSessionsSpeed) {
  struct Case {
    TYPE_PLAYER kind;
    int level;
    const char* projectile;
    float damage;  // entry level - 1 of the kind's table
  };
  const Case cases[] = {{TYPE_PLAYER::FAR, 3, "Arrow", 35},
                        {TYPE_PLAYER::FAR, 7, "Arrow", 224},
                        {TYPE_PLAYER::MAGE, 3, "MagicBolt", 43}};
  // The projectile's speed and the hero's currShotSpeed are both expected to come from this
  // session value.
  session->baseMaxPower = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.projectile + std::to_string(c.level));
    idleHuntHeroController* hero = SpawnHero(c.kind, c.level, {0, 0, 0});
    idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 12}, 1e9f);
    session->CurrentEnemyNear = &m->gameObject();
    // Emptied so that front() below is this round's shot and not one left from the round before.
    session->spearList.clear();
    // Stops right after the frame of the release, so the projectile's target and the aim point are
    // read before later frames can change them.
    ASSERT_TRUE(RunUntil([&] { return !session->spearList.empty(); }, 2));
    zd::GameObject* shot = session->spearList.front().Get();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->name, c.projectile);
    auto* b = shot->GetComponent<Bullets>();
    EXPECT_FLOAT_EQ(b->speed, 9);
    EXPECT_FLOAT_EQ(hero->currShotSpeed, 9);
    EXPECT_FLOAT_EQ(b->attrib.currAttack, c.damage);
    ASSERT_TRUE(b->targetTransform);
    EXPECT_TRUE(b->targetTransform->CompareTag("animalsBody") ||
                b->targetTransform->CompareTag("animalsHead"));
    EXPECT_EQ(hero->hitPointPos, b->targetTransform->transform.position());
    EXPECT_FALSE(hero->handSpear->activeSelf());
    // The throw ends: the weapon is back in the hand and the hero is ready again.
    ASSERT_TRUE(RunUntil([&] { return !hero->isHeroStartShot; }, 1));
    EXPECT_TRUE(hero->handSpear->activeSelf());
    // Hero and monster go before the next round, or the old hero could add its own shots to
    // spearList. The extra frame lets the destruction finish.
    engine->Destroy(&hero->gameObject());
    engine->Destroy(&m->gameObject());
    session->currMonsterList.clear();
    session->listGoEnemys.clear();
    Frames(1);
  }
}

TEST_F(HeroTest, TwoMeleeHeroesNeverHoldTheSameMonster) {
  idleHuntHeroController* a = SpawnHero(TYPE_PLAYER::NEAR, 1, {-1, 0, 0});
  idleHuntHeroController* b = SpawnHero(TYPE_PLAYER::NEAR, 1, {1, 0, 0});
  std::vector<idleHuntMonsterController*> monsters;
  // The hero at x -1 is equally far from the monsters at -2 and 0, and the hero at 1 from those at
  // 0 and 2, so both may want the middle one.
  for (float x : {-2.0f, 0.0f, 2.0f}) monsters.push_back(SpawnMonster({x, 0.15f, 25}, 1e6f));
  Run(0.5);
  ASSERT_TRUE(a->currentEnemyNear);
  ASSERT_TRUE(b->currentEnemyNear);
  EXPECT_NE(a->currentEnemyNear, b->currentEnemyNear);
  int claimed = 0;
  for (auto* m : monsters)
    if (m->playerNear) {
      ++claimed;
      auto* holder = m->playerNear->GetComponent<idleHuntHeroController>();
      // A claim is held on both sides: the monster's playerNear and the hero's currentEnemyNear
      // must point at each other.
      EXPECT_EQ(holder->currentEnemyNear, &m->gameObject());
    }
  // Exactly two, so no claim is left behind on a monster that a hero passed over.
  EXPECT_EQ(claimed, 2);
  EXPECT_TRUE(a->isBig);
  EXPECT_TRUE(a->ObjectHP->activeSelf());
  EXPECT_FLOAT_EQ(a->MAX_HP, 100);
}

TEST_F(HeroTest, AMeleeHeroStandsAtItsOffsetAndEachAttackWindowStrikesOnce) {
  idleHuntHeroController* hero = SpawnHero(TYPE_PLAYER::NEAR, 2, {0, 0.15f, 0});
  // This test watches the strikes only: the monster's contact would fell the hero.
  hero->gameObject().GetComponent<zd::CapsuleCollider>()->SetEnabled(false);
  // Enough health to outlast four seconds of strikes at 32 each, so the target never changes.
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 6}, 10000);
  Frames(1);
  ASSERT_TRUE(RunUntil([&] { return hero->heroAnimatior->IsInState("attack"); }, 5));
  int windows = 0;
  bool open = false;
  const float start = m->currentHealth;
  zd::Collider* shape = hero->AttackColliderObj->GetComponent<zd::Collider>();
  for (int i = 0; i < 4 * 60; ++i) {
    Frames(1);
    // Counts the change from off to on, so a window that stays open over several frames counts
    // once.
    if (shape->enabled() && !open) ++windows;
    open = shape->enabled();
  }
  // Hero minus monster: the hero's place is the monster's position plus posRandom, whose x lies
  // within 0.5 either way and z between 0.3 and 0.8.
  const zd::Vec3 offset = hero->transform().position() - m->transform().position();
  EXPECT_GE(offset.x, -0.5f);
  EXPECT_LE(offset.x, 0.5f);
  EXPECT_GE(offset.z, 0.3f);
  EXPECT_LE(offset.z, 0.8f);
  EXPECT_EQ(hero->posRandom.x, offset.x);
  EXPECT_GE(windows, 4);
  // Damage_PlayerNear of level 2 (32) once per window; a window may be open at the end.
  const float dealt = start - m->currentHealth;
  // With 4 windows the damage must lie between 128 and 160. The remainder check below adds that it
  // is made of whole strikes.
  EXPECT_GE(dealt, 32.0f * static_cast<float>(windows));
  EXPECT_LE(dealt, 32.0f * static_cast<float>(windows + 1));
  EXPECT_EQ(std::fmod(dealt, 32.0f), 0.0f);
}

TEST_F(HeroTest, AFallenMeleeHeroLeavesAndTheLastOneLosesTheLevel) {
  struct Case {
    const char* name;
    bool anotherHero;
  };
  for (const Case c : {Case{"last hero", false}, Case{"another left", true}}) {
    SCOPED_TRACE(c.name);
    // The "last hero" round leaves this flag set, so the session is put back before each round.
    session->isWaitingForResult = false;
    ui->isEndGame = false;
    session->currHeroList.clear();
    idleHuntHeroController* hero = SpawnHero(TYPE_PLAYER::NEAR, 1, {0, 0, 0});
    // The other hero is a ranged one: any hero still in the list keeps the level going, not just a
    // melee one.
    if (c.anotherHero) SpawnHero(TYPE_PLAYER::FAR, 1, {4, 0, 0});
    Frames(2);
    ASSERT_FLOAT_EQ(hero->MAX_HP, 100);
    hero->currentHP = -5;  // contacts may push it below zero
    zd::Handle<zd::GameObject> body(&hero->gameObject());
    Frames(1);
    EXPECT_TRUE(hero->heroAnimatior->IsInState("die2"));
    // The hero leaves the list as soon as it falls, while its body stays until the clip ends, so
    // the list holds only heroes still fighting.
    EXPECT_EQ(session->currHeroList.size(), c.anotherHero ? 1u : 0u);
    // The body is still there after 1 + 84 frames, about 1.42 s, and gone 12 frames later, so the
    // clip's end must fall in between.
    Run(1.4);
    EXPECT_TRUE(body);
    EXPECT_FALSE(session->isWaitingForResult);
    Run(0.2);  // "die2" ends in deadOut
    EXPECT_FALSE(body);
    // The result is asked for when the last body goes, not at the moment of death.
    EXPECT_EQ(session->isWaitingForResult, !c.anotherHero);
    EXPECT_FALSE(session->currLevelSucceed);
  }
}

TEST_F(HeroTest, AtTheEndHeroesTakeTheVictoryPoseOrLeaveTheField) {
  idleHuntHeroController* melee = SpawnHero(TYPE_PLAYER::NEAR, 1, {0, 0, 0});
  idleHuntHeroController* ranged = SpawnHero(TYPE_PLAYER::FAR, 1, {3, 0, 0});
  Frames(2);
  ui->isEndGame = true;
  ui->IsWinGame = true;
  Frames(2);
  EXPECT_TRUE(melee->heroAnimatior->IsInState("victory"));
  EXPECT_TRUE(ranged->gameObject().activeSelf());
  // The win flag is cleared before the loss is set, so the same two heroes see one outcome at a
  // time.
  ui->IsWinGame = false;
  ui->IsLoseGame = true;
  Frames(1);
  EXPECT_FALSE(melee->gameObject().activeSelf());
  EXPECT_FALSE(ranged->gameObject().activeSelf());
  // The session's level end puts a melee hero back to idle.
  melee->IdleStart();
  EXPECT_FALSE(melee->heroAnimatior->GetBool("victory"));
}

TEST_F(HeroTest, TheAttackAgentAnswersFromTheHerosFields) {
  idleHuntHeroController* hero = SpawnHero(TYPE_PLAYER::FAR, 1, {0, 0, 0});
  // Called through the interface, as a caller that knows only IAttackAgent would do it.
  IAttackAgent& agent = *hero;
  EXPECT_FLOAT_EQ(agent.AttackDistance(), CombatTuning{}.attackDistanceFar);
  EXPECT_FLOAT_EQ(agent.AttackAngle(), hero->attackAngle);
  Frames(1);
  EXPECT_TRUE(agent.CanAttack());
  // Starts the delay without a target. None is set in the session either, so the hero doesn't
  // attack by itself and restart the delay during the wait below.
  agent.Attack({});
  EXPECT_FALSE(agent.CanAttack());
  Run(hero->repeatAttackDelay + 0.05);
  EXPECT_TRUE(agent.CanAttack());
}

}  // namespace
}  // namespace game
