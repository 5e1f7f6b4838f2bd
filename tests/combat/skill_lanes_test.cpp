// The robot and the plane in the real game scene: what they deal to monsters in every lane
// of the road, normal monsters and bosses, counted in hits of the skill's fraction.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/idle_hunt_hero_controller.h"
#include "combat/idle_hunt_monster_controller.h"
#include "combat/may_bay_control.h"
#include "combat/robot_control.h"
#include "persistence/pref_keys.h"
#include "session/game_scene_fixture.h"

namespace game {
namespace {

enum class Skill { Robot, Plane };

const char* Name(Skill s) { return s == Skill::Robot ? "robot" : "plane"; }

// One spawn point of the level's tables: a lane of the road.
struct Lane {
  bool isChan;
  int index;
  float x;
};

// Damage a monster took, read every frame: a dead monster is deleted 2.5 s later.
struct Struck {
  zd::Handle<idleHuntMonsterController> monster;
  float startHealth = 0;
  float health = 0;
  bool isBoss = false;
  float dealt() const { return startHealth - health; }
};

class SkillLanesTest : public testing::GameSceneTest {
 protected:
  // The level's scene with no hero on the board and no waves: the monsters are the test's.
  void LoadLevel(int32_t level) {
    gameSaveData::gameSaveStatus r;
    r.gameLevel = level;
    WriteRecord(r);
    Load();
    for (const auto& h : session().currHeroList)
      if (h) engine->Destroy(&h->gameObject());
    session().currHeroList.clear();
    session().startCurrGame();
    session().countEnemyReal = static_cast<int32_t>(session().listEnemys.size());
    engine->Frame(kFrame);
  }
  std::vector<Lane> Lanes() const {
    std::vector<Lane> out;
    for (size_t i = 0; i < session().listPosEnemy.size(); ++i)
      out.push_back({true, static_cast<int>(i), session().listPosEnemy[i].x});
    for (size_t i = 0; i < session().listPosEnemyLe.size(); ++i)
      out.push_back({false, static_cast<int>(i), session().listPosEnemyLe[i].x});
    return out;
  }
  // A monster spawned as the level spawns one, then set down at `z` in its lane.
  Struck Place(const Lane& lane, int kind, bool boss, float z) {
    session().CreateMonsterNew(kind, lane.index, boss, lane.isChan);
    idleHuntMonsterController* m = session().currMonsterList.back().Get();
    zd::Vec3 at = m->transform().position();
    at.z = z;
    m->transform().SetPosition(at);
    return {m, m->startHealth, m->currentHealth, m->isBoss};
  }
  // With its free use, which the data folder keeps from one scene to the next.
  void Press(Skill s) {
    prefs().SetFlag(s == Skill::Robot ? PrefKeys::SkillRobot : PrefKeys::SkillMayBay, true);
    if (s == Skill::Robot)
      ui().PressRobotSkill();
    else
      ui().PressMayBaySkill();
  }
  void Watch(std::vector<Struck>& struck, double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) {
      engine->Frame(kFrame);
      for (Struck& s : struck)
        if (s.monster) s.health = s.monster->currentHealth;
    }
  }
  static float Fraction(Skill s, const Struck& m) {
    return s == Skill::Robot ? BulletRobot::DamageTo(m.startHealth, m.isBoss)
                             : BulletMayBay::DamageTo(m.startHealth, m.isBoss);
  }
};

// A lone monster in any lane, a little way up the road: the robot's sixteen missiles and the
// plane's seventeen bombs all go for it, so it dies, or (a boss) takes most of them.
TEST_F(SkillLanesTest, EachSkillStrikesALoneMonsterInEveryLane) {
  struct Case {
    Skill skill;
    int32_t level;
    int kind;
    bool boss;
    int leastHits;  // of the skill's fraction of the monster's full health
  };
  const Case cases[] = {
      {Skill::Robot, 1, 0, false, 5},  {Skill::Robot, 5, 1, true, 10},
      {Skill::Robot, 25, 4, true, 10}, {Skill::Plane, 1, 0, false, 2},
      {Skill::Plane, 5, 1, true, 3},   {Skill::Plane, 25, 4, true, 3},
  };
  LoadLevel(1);
  const std::vector<Lane> lanes = Lanes();
  ASSERT_EQ(lanes.size(), 7u);
  for (const Case& c : cases) {
    for (const Lane& lane : lanes) {
      SCOPED_TRACE(std::string(Name(c.skill)) + " level " + std::to_string(c.level) + " lane x " +
                   std::to_string(lane.x));
      NewEngine();
      LoadLevel(c.level);
      std::vector<Struck> struck{Place(lane, c.kind, c.boss, 14)};
      ASSERT_EQ(struck[0].isBoss, c.boss);
      Press(c.skill);
      Watch(struck, 6.5);
      const float hit = Fraction(c.skill, struck[0]);
      const float hits = struck[0].dealt() / hit;
      EXPECT_GE(hits, static_cast<float>(c.leastHits) - 0.01f);
      // Whole hits only, or the rest of the health when the last one killed.
      if (struck[0].health > 0) {
        EXPECT_NEAR(hits, std::round(hits), 0.01f);
      }
    }
  }
}

// Seven monsters abreast, one in every lane: the plane's run lays a bomb on each of them.
TEST_F(SkillLanesTest, ThePlanesBombsReachEveryLaneOfARow) {
  struct Case {
    const char* name;
    float z;
  };
  for (const Case& c : {Case{"near the wall", 8}, Case{"mid road", 15}, Case{"far up", 21}}) {
    SCOPED_TRACE(c.name);
    NewEngine();
    LoadLevel(1);
    std::vector<Struck> struck;
    for (const Lane& lane : Lanes()) struck.push_back(Place(lane, 0, false, c.z));
    Press(Skill::Plane);
    Watch(struck, 6.5);
    for (const Struck& s : struck) {
      SCOPED_TRACE("lane x " + std::to_string(s.monster ? s.monster->transform().position().x : 0));
      EXPECT_GE(s.dealt(), Fraction(Skill::Plane, s) - 0.01f);
    }
  }
}

// Pressed two seconds into level 1 (its two monsters just spawned at the road's far end),
// the robot's missiles strike them, each hit a fifth of a monster's full health.
TEST_F(SkillLanesTest, ARobotPressedTwoSecondsIntoLevelOneStrikesItsMonsters) {
  LoadLevel(1);
  session().countEnemyReal = 0;  // the level's own waves
  Run(2);
  std::vector<Struck> struck;
  for (const auto& m : session().currMonsterList)
    if (m) struck.push_back({m, m->startHealth, m->currentHealth, m->isBoss});
  ASSERT_EQ(struck.size(), 2u);
  Press(Skill::Robot);
  Watch(struck, 4);
  float hits = 0;
  for (const Struck& s : struck) {
    const float h = s.dealt() / Fraction(Skill::Robot, s);
    EXPECT_NEAR(h, std::round(h), 0.01f);
    hits += h;
  }
  EXPECT_GE(hits, 5);
}

}  // namespace
}  // namespace game
