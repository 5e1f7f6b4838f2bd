// Monsters: damage and death, the bonus level's final phase, the barrier, the freeze and
// the claimed melee hero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat_fixture.h"
#include "combat/combat_paths.h"
#include "combat/combat_tuning.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace game {
namespace {

using testing::CombatTest;

// Drives monsters mostly by calling their methods or placing them in contact with other objects,
// then reads the outcome from the monster, the session, the UI and the objects left in the scene.
// The engine, session, UI and spawn helpers come from the CombatTest base. The usual order is to
// spawn, run a frame, act, and run more frames wherever an effect needs time. The session settles
// the level when the last monster falls, so a test that must not end early keeps a second monster
// alive.
class MonsterTest : public CombatTest {
 protected:
  // A barrier the monster walks into, across the road at z = 2.
  void BuildBarrier() {
    zd::GameObject* wall = engine->Instantiate(content::kBarrierPath, {0, 0.6f, 2}, {});
    // A fatal assertion returns from this helper alone, so the calling test carries on even when
    // the wall is missing.
    ASSERT_NE(wall, nullptr);
  }
  // The bar is a fraction from 0 to 1: 70 health left of 100 reads 0.7.
  float Fill(const idleHuntMonsterController& m) const { return m.currentHP->fillAmount(); }
};

TEST_F(MonsterTest, DamageTakesItsAmountOffDownToZeroAndShowsTheNumber) {
  struct Case {
    std::vector<float> hits;
    float health;  // left of 100
    bool dies;
    const char* lastText;
  };
  // In the last row 40 leaves 60, then 90 would give -30 and is held at 0, yet the popup still
  // says 90, the size of the hit and not the health it removed.
  const Case cases[] = {
      {{30}, 70, false, "30"}, {{0}, 100, false, "Miss"}, {{12.5f, 12.5f}, 75, false, "12.5"},
      {{100}, 0, true, "100"}, {{40, 90}, 0, true, "90"},  // no health below zero
  };
  SpawnMonster({8, 0.15f, 40}, 100);  // keeps the level going whatever dies
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastText);
    idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 10}, 100);
    Frames(1);
    // Despite its name this counter drops by one for a death and not by the damage dealt, so a hit
    // of 30 leaves it unchanged. It is read after the spawn to keep spawning out of the
    // comparison.
    const int32_t before = session->CURRENT_ENEMY_HP;
    for (float h : c.hits) m->Damage(h);
    EXPECT_FLOAT_EQ(m->currentHealth, c.health);
    EXPECT_FLOAT_EQ(Fill(*m), c.health / 100);
    EXPECT_EQ(m->deathDone(), c.dies);
    EXPECT_EQ(session->CURRENT_ENEMY_HP, before - (c.dies ? 1 : 0));
    // The newest popup carries the last hit's text.
    auto* popup = engine->scene.FindByName("MonsterDmgNormalTxt");
    ASSERT_NE(popup, nullptr);
    // Two hits leave two popups of the same name, so the loop goes through the roots and keeps the
    // last one that is not already being destroyed.
    std::string last;
    for (zd::Transform* r : engine->scene.RootTransforms())
      if (r->gameObject().name == "MonsterDmgNormalTxt" && !r->gameObject().destroying())
        last = r->gameObject().GetComponentInChildren<zd::Text>(true)->text;
    EXPECT_EQ(last, c.lastText);
    // Clears the case's monster at once, dead or alive, so that the next case does not find it
    // standing on the same spot.
    engine->Destroy(&m->gameObject());
    Run(1.5);  // popups and effects leave by themselves
    EXPECT_EQ(CountNamed("MonsterDmgNormalTxt"), 0);
    EXPECT_EQ(CountNamed("EffectDamageEnemy"), 0);
  }
}

// From 100 health the hits of 60 leave 40, then 0, and the third finds a dead monster. Effects and
// popups therefore number two for three calls, while the coin blast and the drop of the counter
// happen once.
TEST_F(MonsterTest, TwoHitsInOneFrameKillOnceAndTheSecondOnlyEmptiesTheBar) {
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 10}, 100);
  idleHuntMonsterController* other = SpawnMonster({3, 0.15f, 10}, 100);
  Frames(1);
  zd::Handle<zd::GameObject> spear =
      engine->Instantiate(content::kSpearPath, {0, 1, 5}, zd::Quat::Identity());
  // Listed by hand, as a thrown spear would be. The handle kept here lets the test see later
  // whether the object itself is gone.
  session->spearList.push_back(spear);
  const int32_t before = session->CURRENT_ENEMY_HP;

  m->Damage(60);
  m->Damage(60);  // kills
  m->Damage(60);  // a dead monster: only the bar
  EXPECT_EQ(session->CURRENT_ENEMY_HP, before - 1);
  EXPECT_EQ(CountNamed("RabbitCoinBlast"), 1);
  EXPECT_EQ(CountNamed("EffectDamageEnemy"), 2);  // the hit after death spawns nothing
  EXPECT_EQ(CountNamed("MonsterDmgNormalTxt"), 2);
  EXPECT_FLOAT_EQ(Fill(*m), 0);
  EXPECT_EQ(session->currMonsterList.size(), 1u);
  // Another monster is still alive: no result, the projectile stays.
  EXPECT_FALSE(session->isWaitingForResult);
  EXPECT_TRUE(spear);

  // With the last monster dead the level is won within this same call, and the projectile list is
  // already empty when it returns. The spear object goes with the next frame, which is why a frame
  // runs before the handle is checked.
  other->Damage(200);
  EXPECT_TRUE(session->isWaitingForResult);
  EXPECT_TRUE(session->currLevelSucceed);
  EXPECT_TRUE(session->spearList.empty());
  Frames(1);
  EXPECT_FALSE(spear);
  // Removed 2.5 s after death.
  zd::Handle<zd::GameObject> body(&m->gameObject());
  // One frame has passed since the death, so this stops just short of 2.5 s and the next run goes
  // just past it.
  Run(2.4);
  EXPECT_TRUE(body);
  Run(0.2);
  EXPECT_FALSE(body);
}

TEST_F(MonsterTest, ABossKeepsItsHealthAndLeavesItsCrownEffect) {
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 10}, 100);
  m->startHealth *= 7;
  // Both values have to change: damage comes off the current health, while the bar divides by the
  // starting health. With 700 in each, a hit of 350 shows 0.5 and a second one kills.
  m->currentHealth = m->startHealth;
  m->isBoss = true;
  // Switched on by hand so that the death has a visible crown to switch off.
  m->boosCrown->SetActive(true);
  Frames(1);
  m->Damage(350);
  EXPECT_FLOAT_EQ(Fill(*m), 0.5f);
  m->Damage(350);
  EXPECT_FALSE(m->boosCrown->activeSelf());
  EXPECT_EQ(CountNamed("BossCrownEffect"), 1);
}

TEST_F(MonsterTest, InABonusLevelTheKillingBlowStartsAFinalPhaseThatEndsInOneDeath) {
  session->isBonusLevel = true;
  session->isCameraToFightPos = false;  // the hero stands where the test puts it
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 10}, 100);
  idleHuntHeroController* hero = SpawnHero(TYPE_PLAYER::NEAR, 1, {0, 0, 20});
  hero->currentHP = hero->MAX_HP = 100;
  Frames(1);
  const int32_t before = session->CURRENT_ENEMY_HP;
  m->Damage(100);
  // isDie marks the start of the final phase and deathDone its end. Between them the monster has
  // health again and has not yet been taken off the enemy counter.
  EXPECT_TRUE(m->isDie);
  EXPECT_FLOAT_EQ(m->currentHealth, 20);
  m->Damage(50);  // every drop to zero refills a fifth
  // A fifth of 100 is 20. The hit of 50 empties those 20 and they refill, whereas the hit of 5
  // stays above zero and leaves 15.
  EXPECT_FLOAT_EQ(m->currentHealth, 20);
  m->Damage(5);
  EXPECT_FLOAT_EQ(m->currentHealth, 15);
  EXPECT_FALSE(m->deathDone());
  // Contacts with heroes deal nothing in the final phase.
  hero->transform().SetPosition(m->transform().position());
  Frames(3);
  EXPECT_FLOAT_EQ(hero->currentHP, 100);

  EXPECT_TRUE(RunUntil([&] { return m->deathDone(); }, 7));
  // The phase is ended by its timer and not by hits, so the timer stands at its limit when death
  // is recorded. The tolerance covers the step of a frame.
  EXPECT_NEAR(m->timerDie, m->MaxTimerDie, 0.02f);
  EXPECT_EQ(session->CURRENT_ENEMY_HP, before - 1);
  EXPECT_TRUE(m->animator->GetBool("isDead"));
  EXPECT_TRUE(session->currLevelSucceed);
  Run(1);
  EXPECT_EQ(session->CURRENT_ENEMY_HP, before - 1);  // once
}

// The parameter says whether the monster is still alive when it reaches the barrier.
class BarrierTest : public MonsterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BarrierTest, OnlyALivingMonsterAtTheBarrierLosesTheLevelOneSecondLater) {
  const bool alive = GetParam();
  BuildBarrier();
  SpawnMonster({6, 0.15f, 25}, 100);  // another monster: a death alone decides nothing
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 4}, 100);
  m->speedEnemy = 3;
  m->startMoveToBarrior();
  Frames(1);
  if (!alive) {
    m->Damage(100);
    m->transform().SetPosition({0, 0.15f, 2.3f});  // its body slides into the barrier
  }
  ASSERT_TRUE(RunUntil([&] { return !m->IsMove; }, 3));
  // The game end is flagged at the contact, but the result follows a second later: not yet after
  // 0.9 s, present after 1.1 s. For the dead monster neither flag is ever raised.
  EXPECT_EQ(ui->isEndGame, alive);
  Run(0.9);
  EXPECT_FALSE(session->isWaitingForResult);
  Run(0.2);
  EXPECT_EQ(session->isWaitingForResult, alive);
  EXPECT_FALSE(session->currLevelSucceed);
}

INSTANTIATE_TEST_SUITE_P(Health, BarrierTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Alive" : "AlreadyDead"; });

TEST_F(MonsterTest, SeveralMonstersAtTheBarrierDecideOnceAfterTheFirstContact) {
  BuildBarrier();
  idleHuntMonsterController* first = SpawnMonster({-2, 0.15f, 3.2f}, 100);
  // Starts 0.8 behind the first at the same speed, so its contact falls within the one-second wait
  // that the first has begun.
  idleHuntMonsterController* second = SpawnMonster({2, 0.15f, 4.0f}, 100);
  for (auto* m : {first, second}) {
    m->speedEnemy = 3;
    m->startMoveToBarrior();
  }
  Frames(1);
  ASSERT_TRUE(RunUntil([&] { return !first->IsMove; }, 2));
  const double firstContact = engine->time.time;
  ASSERT_TRUE(RunUntil([&] { return session->isWaitingForResult; }, 2));
  // A wait restarted by the second contact would end later than this tolerance allows.
  EXPECT_NEAR(engine->time.time - firstContact, 1.0, 0.05);
  EXPECT_FALSE(second->IsMove);
  Run(1);
  EXPECT_FALSE(session->currLevelSucceed);
}

TEST_F(MonsterTest, FreezeStopsWalkingButDamageStillKills) {
  idleHuntMonsterController* walker = SpawnMonster({0, 0.15f, 20}, 100);
  idleHuntMonsterController* victim = SpawnMonster({-4, 0.15f, 20}, 100);
  walker->startMoveToBarrior();
  victim->startMoveToBarrior();
  Run(1);
  // Taken directly before the freeze with no frame between, so the position can be compared
  // exactly afterwards.
  const float z = walker->transform().position().z;
  EXPECT_LT(z, 20);

  FreezeAllEnemies& freeze = FreezeAllEnemies::Ensure();
  freeze.StartFreeze();
  Run(2);
  EXPECT_FLOAT_EQ(walker->transform().position().z, z);
  EXPECT_FALSE(walker->animator->enabled());
  EXPECT_TRUE(walker->DongBangPlayer);
  EXPECT_EQ(CountNamed("EffectDongBang"), 2);

  const int32_t before = session->CURRENT_ENEMY_HP;
  // Killed while frozen: the death, the counter and the coins come at once instead of waiting for
  // the thaw.
  victim->Damage(100);
  EXPECT_TRUE(victim->deathDone());
  EXPECT_EQ(session->CURRENT_ENEMY_HP, before - 1);
  EXPECT_EQ(CountNamed("RabbitCoinBlast"), 1);

  // The freeze ends by itself after its time; the monster walks on where it stood.
  Run(3.1);
  // By now 2 + 3.1 = 5.1 s have passed since the freeze began.
  EXPECT_FALSE(freeze.IsDongBangAllEnemy);
  EXPECT_TRUE(walker->animator->enabled());
  EXPECT_FALSE(walker->DongBangPlayer);
  Run(0.5);
  EXPECT_LT(walker->transform().position().z, z);
  EXPECT_EQ(CountNamed("EffectDongBang"), 0);
}

TEST_F(MonsterTest, FreezeHoldsTheFinalPhaseTimer) {
  session->isBonusLevel = true;
  idleHuntMonsterController* m = SpawnMonster({4, 0.15f, 20}, 100);
  Frames(1);
  m->Damage(100);
  ASSERT_TRUE(m->isDie);
  Run(1);
  // The final phase has run for a second; this reading must not move while the freeze lasts.
  const float timer = m->timerDie;
  FreezeAllEnemies::Ensure().StartFreeze();
  Run(2);
  EXPECT_FLOAT_EQ(m->timerDie, timer);
  // Frozen, it still takes hits: they land and refill the fifth.
  m->Damage(30);
  EXPECT_FLOAT_EQ(m->currentHealth, 20);
  Run(3.2);
  // The runs of 2 and 3.2 s outlast the freeze by a fraction of a second, so the timer has moved
  // on again but is still short of its limit.
  EXPECT_GT(m->timerDie, timer);
  EXPECT_FALSE(m->deathDone());
}

TEST_F(MonsterTest, AClaimedMeleeHeroHoldsTheMonsterUntilItFalls) {
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 10}, 100);
  m->startMoveToBarrior();
  idleHuntHeroController* hero = SpawnHero(TYPE_PLAYER::NEAR, 1, {0, 0.15f, 9.2f});
  session->isCameraToFightPos = false;  // the hero stands still in this test
  hero->currentHP = hero->MAX_HP = 100;
  // Claims the hero by hand. The claim is what holds the monster, which was already told to walk.
  m->playerNear = &hero->gameObject();
  Run(0.5);
  EXPECT_FLOAT_EQ(m->transform().position().z, 10);
  EXPECT_TRUE(m->animator->GetBool("isAttacking"));
  // Zero health is enough to release the monster; the hero object stays in the scene and the claim
  // is not cleared by the test.
  hero->currentHP = 0;
  Run(0.5);
  EXPECT_LT(m->transform().position().z, 10);
  EXPECT_TRUE(m->animator->GetBool("isRunning"));
}

TEST_F(MonsterTest, EveryNewContactWithAMeleeHeroCostsItAThirdOfTheMonstersHealth) {
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 10}, 90);
  idleHuntHeroController* melee = SpawnHero(TYPE_PLAYER::NEAR, 1, {0, 0.15f, 30});
  idleHuntHeroController* ranged = SpawnHero(TYPE_PLAYER::FAR, 1, {3, 0.15f, 30});
  session->isCameraToFightPos = false;
  melee->currentHP = melee->MAX_HP = 100;
  Frames(2);
  // A third of 90 is 30, so the melee hero goes from 100 to 70 and then 40. Staying in touch for
  // three frames costs it once; moving both heroes away for three frames ends the contact, so that
  // the next approach counts as new.
  for (int contact = 1; contact <= 2; ++contact) {
    melee->transform().SetPosition(m->transform().position());
    ranged->transform().SetPosition(m->transform().position() + zd::Vec3{0.3f, 0, 0});
    Frames(3);
    EXPECT_FLOAT_EQ(melee->currentHP, 100 - 30.0f * static_cast<float>(contact));
    melee->transform().SetPosition({0, 0.15f, 30});
    ranged->transform().SetPosition({3, 0.15f, 30});
    Frames(3);
  }
  EXPECT_FLOAT_EQ(ranged->currentHP, 0);  // ranged heroes keep their 0 and never die
}

}  // namespace
}  // namespace game
