// Whole fights of level 1 in the real game scene, headless, from the start of the fight to
// the decision: the starting hero with the gun on auto fire wins; with no hero and a gun
// that never fires, the monsters reach the barrier and the level is lost.
#include <gtest/gtest.h>

#include "combat/enemy_gun.h"
#include "combat/idle_hunt_hero_controller.h"
#include "combat/idle_hunt_monster_controller.h"
#include "session/game_scene_fixture.h"

namespace game {
namespace {

class WholeFightTest : public testing::GameSceneTest {
 protected:
  struct Outcome {
    bool decided = false;
    bool won = false;
    double seconds = 0;  // from the start of the fight
    int32_t killed = 0;
    float heroHP = 0;
  };

  // The real content (with its combat parts) over a fresh data folder; level 1.
  void LoadFight() { Load(); }

  Outcome Fight(double limit) {
    Outcome o;
    session().startCurrGame();
    const double start = engine->time.time;
    while (!session().isWaitingForResult && engine->time.time - start < limit)
      engine->Frame(kFrame);
    o.decided = session().isWaitingForResult;
    o.won = session().currLevelSucceed;
    o.seconds = engine->time.time - start;
    o.killed = session().MAX_ENEMY - session().CURRENT_ENEMY_HP;
    for (const auto& h : session().currHeroList)
      if (h) o.heroHP = h->currentHP;
    return o;
  }
};

TEST_F(WholeFightTest, TheStartingHeroWithTheGunOnAutoFireWinsLevelOne) {
  LoadFight();
  ASSERT_EQ(session().currHeroList.size(), 1u);
  ASSERT_TRUE(EnemyGun::instance);
  EXPECT_EQ(EnemyGun::instance->gameObject().name, "EnemyGun0");  // the selected gun only
  session().isAutoSungMay = true;
  Outcome o = Fight(60);
  ASSERT_TRUE(o.decided);
  EXPECT_TRUE(o.won);
  EXPECT_EQ(o.killed, 2);
  EXPECT_LT(o.seconds, 30);  // long before the road's end
  // Two seconds later the result shows and nothing of the fight is left.
  Run(2.1);
  EXPECT_FALSE(session().isGameStarted);
  EXPECT_TRUE(session().currMonsterList.empty());
  EXPECT_TRUE(session().spearList.empty());
}

TEST_F(WholeFightTest, WithNoHeroAndTheGunNeverFiredLevelOneIsLostAtTheBarrier) {
  LoadFight();
  for (const auto& h : session().currHeroList)
    if (h) engine->Destroy(&h->gameObject());
  session().currHeroList.clear();
  engine->Frame(kFrame);
  Outcome o = Fight(60);
  ASSERT_TRUE(o.decided);
  EXPECT_FALSE(o.won);
  EXPECT_EQ(o.killed, 0);
  // The road from the spawn points to the barrier, then the one second of the lost level.
  EXPECT_GT(o.seconds, 15);
  EXPECT_TRUE(ui().isEndGame);
  for (const auto& m : session().currMonsterList) {
    if (m) {
      EXPECT_FLOAT_EQ(m->currentHealth, m->startHealth);
    }
  }
}

TEST_F(WholeFightTest, TheSameSeedPlaysTheSameFight) {
  Outcome runs[2];
  for (Outcome& o : runs) {
    NewEngine();
    LoadFight();
    session().isAutoSungMay = true;
    o = Fight(60);
  }
  EXPECT_EQ(runs[0].seconds, runs[1].seconds);
  EXPECT_EQ(runs[0].heroHP, runs[1].heroHP);
  EXPECT_EQ(runs[0].won, runs[1].won);
}

}  // namespace
}  // namespace game
