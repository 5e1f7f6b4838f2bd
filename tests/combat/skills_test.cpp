// Support skills: the damage fractions, the robot's volleys, the plane's bombs and the
// freeze's time.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "combat/combat_fixture.h"
#include "combat/may_bay_control.h"
#include "combat/robot_control.h"
#include "platform/ui/ui_button.h"

namespace game {
namespace {

using testing::CombatTest;

// Checks the skills at two levels: the damage functions as plain arithmetic, and the robot, plane,
// bombs and freeze as objects living in a scene. A missile takes a fifth of a normal monster's
// full health and a fifteenth of a boss's; a bomb takes a half and a third. The scene tests create
// the skill's button before the skill, let frames run, and then look at monster health, at the
// objects that appeared and at whether the button was given back.
TEST(SkillDamage, FractionsOfTheStruckMonstersFullHealth) {
  EXPECT_FLOAT_EQ(BulletRobot::DamageTo(1e6f, false), 2e5f);
  EXPECT_FLOAT_EQ(BulletRobot::DamageTo(3e6f, true), 2e5f);
  EXPECT_FLOAT_EQ(BulletMayBay::DamageTo(1e6f, false), 5e5f);
  EXPECT_FLOAT_EQ(BulletMayBay::DamageTo(3e6f, true), 1e6f);
}

class SkillTest : public CombatTest {
 protected:
  // The robot and the plane are never handed this button by the tests; the object's name is the
  // only link, so it must exist under that name in the scene.
  zd::Button* SkillButton(const char* name) {
    zd::GameObject* g = engine->scene.CreateObject(name);
    auto* b = g->AddComponent<zd::Button>();
    b->interactable = false;  // the display disables it when the skill starts
    return b;
  }
  // Names and times of the objects of those names that appeared in each frame.
  struct Seen {
    std::string name;
    double time;
  };
  // Call it after each frame. It walks the whole scene, and the serials in known make an object
  // count once however many frames it lives. Something created and destroyed within one frame is
  // missed.
  void Watch(const std::vector<std::string>& names, std::vector<Seen>& seen,
             std::set<uint64_t>& known) const {
    // Held in a std::function because the lambda calls itself for the children.
    std::function<void(zd::Transform&)> walk = [&](zd::Transform& t) {
      zd::GameObject& g = t.gameObject();
      for (const auto& n : names)
        if (g.name == n && known.insert(g.serial()).second) seen.push_back({n, engine->time.time});
      for (zd::Transform* c : t.children()) walk(*c);
    };
    for (zd::Transform* r : engine->scene.RootTransforms()) walk(*r);
  }
};

TEST_F(SkillTest, HitsNeededToKillANormalMonsterAndALevelThreeBoss) {
  struct Case {
    bool boss;
    bool bomb;
    int hits;
  };
  // A normal monster has 1,000,000: two bombs of 500,000 or five missiles of 200,000. The boss has
  // 3,000,000: three bombs of 1,000,000 or fifteen missiles of 200,000.
  const Case cases[] = {{false, true, 2}, {false, false, 5}, {true, true, 3}, {true, false, 15}};
  SpawnMonster({20, 0.15f, 40}, 100);  // keeps the level going
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.boss ? "boss " : "normal ") + (c.bomb ? "bombs" : "missiles"));
    idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 10}, 1e6f);
    if (c.boss) {
      m->startHealth *= 3;  // level 3: three times the template's health
      m->currentHealth = m->startHealth;
      m->isBoss = true;
    }
    Frames(1);
    int hits = 0;
    // The cap of 100 ends the loop if a hit should take nothing off.
    while (m->currentHealth > 0 && hits < 100) {
      m->Damage(c.bomb ? BulletMayBay::DamageTo(m->startHealth, m->isBoss)
                       : BulletRobot::DamageTo(m->startHealth, m->isBoss));
      ++hits;
    }
    EXPECT_EQ(hits, c.hits);
  }
}

TEST_F(SkillTest, TheRobotFiresPairsEveryHalfSecondForFourSecondsThenLeaves) {
  zd::Button* button = SkillButton("Skill1Button");
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 90}, 1e6f);  // out of the missiles' range
  zd::GameObject* robot = engine->Instantiate(content::kRobotPath, {0, 0, 0}, {});
  zd::Handle<zd::GameObject> alive(robot);
  std::vector<Seen> seen;
  std::set<uint64_t> known;
  int frames = 0;
  // The frame cap, six seconds at 60 frames a second, stops the test from hanging if the robot
  // never leaves.
  while (alive && frames++ < 6 * 60) {
    Frames(1);
    Watch({"BulletRobot_Left", "BulletRobot_Right", "Fireball"}, seen, known);
  }
  EXPECT_FALSE(alive);
  int left = 0, right = 0, fireballs = 0;
  for (const Seen& s : seen) {
    left += s.name == "BulletRobot_Left";
    right += s.name == "BulletRobot_Right";
    fireballs += s.name == "Fireball";
  }
  EXPECT_EQ(left, right);
  // Four seconds at one pair every half second make eight pairs, or seven when the robot's time
  // runs out before the last.
  EXPECT_GE(left, 7);
  EXPECT_LE(left, 8);
  EXPECT_EQ(fireballs, 1);  // its leaving; no missile reached the monster
  EXPECT_TRUE(button->interactable);
  EXPECT_FLOAT_EQ(m->currentHealth, 1e6f);
}

TEST_F(SkillTest, RobotMissilesHomeOnTheNearestMonster) {
  SkillButton("Skill1Button");
  idleHuntMonsterController* m = SpawnMonster({2, 0.15f, 10}, 1e6f);
  engine->Instantiate(content::kRobotPath, {0, 0, 0}, {});
  // Long enough for the first pair to land and too short for the second. Each missile takes
  // 200,000, hence the 400,000 below.
  Run(1.3);
  EXPECT_FLOAT_EQ(m->currentHealth, 1e6f - 4e5f);  // the first volley's pair
}

TEST_F(SkillTest, ThePlaneDropsAlternatingBombsAtRandomGapsAfterItsStartDelay) {
  zd::Button* button = SkillButton("Skill2Button");
  engine->scene.CreateObject("PosEndPlane")->transform.SetPosition({0, 0, 30});
  zd::GameObject* plane = engine->Instantiate(content::kPlanePath, {0, 2, 0}, {});
  zd::Handle<zd::GameObject> alive(plane);
  const double arrived = engine->time.time;
  std::vector<Seen> bombs;
  std::set<uint64_t> known;
  int frames = 0;
  while (alive && frames++ < 8 * 60) {
    Frames(1);
    Watch({"BulletMayBay1", "BulletMayBay2"}, bombs, known);
  }
  EXPECT_FALSE(alive);
  ASSERT_GE(bombs.size(), 10u);
  EXPECT_LE(bombs.size(), 17u);
  // The delay before the first bomb is measured from the plane's creation.
  EXPECT_NEAR(bombs[0].time - arrived, 0.95, 0.04);
  for (size_t i = 0; i < bombs.size(); ++i) {
    EXPECT_EQ(bombs[i].name, i % 2 == 0 ? "BulletMayBay1" : "BulletMayBay2") << i;
    if (i > 0) {
      // Gaps range from 0.1 to 0.3 s. The extra 0.02 is there because bombs are noticed only once
      // a frame, about 0.017 s apart.
      EXPECT_GE(bombs[i].time - bombs[i - 1].time, 0.1 - 0.02) << i;
      EXPECT_LE(bombs[i].time - bombs[i - 1].time, 0.3 + 0.02) << i;
    }
  }
  EXPECT_TRUE(button->interactable);
}

TEST_F(SkillTest, APlaneCalledJustBeforeTheEndDropsNothingAndGivesItsButtonBack) {
  zd::Button* button = SkillButton("Skill2Button");
  engine->scene.CreateObject("PosEndPlane")->transform.SetPosition({0, 0, 30});
  zd::Handle<zd::GameObject> plane = engine->Instantiate(content::kPlanePath, {0, 2, 0}, {});
  // Well before the first bomb is due at about 0.95 s, so the level ends with nothing dropped yet.
  Run(0.3);
  ui->isEndGame = true;
  Frames(1);
  // The button comes back within a frame of the end, while the plane itself stays for about
  // another second.
  EXPECT_TRUE(button->interactable);
  const zd::Vec3 at = plane->transform.position();
  Run(0.9);
  ASSERT_TRUE(plane);
  EXPECT_EQ(plane->transform.position(), at);  // hangs still
  Run(0.2);
  EXPECT_FALSE(plane);
  EXPECT_EQ(CountNamed("BulletMayBay1"), 0);
}

TEST_F(SkillTest, BombsBurstOnMonstersAndOnTheGround) {
  engine->Instantiate(content::kGroundPath, {0, -0.5f, 0}, {});
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 5}, 1000);
  Frames(1);
  zd::Handle<zd::GameObject> onMonster = engine->Instantiate(content::kBombPath, {0, 2, 5}, {});
  zd::Handle<zd::GameObject> onGround = engine->Instantiate(content::kBombPath, {6, 2, 5}, {});
  ASSERT_TRUE(RunUntil([&] { return !onMonster; }, 1));
  // Half of the monster's 1000, dealt by the bomb above it; the other bomb falls six units to the
  // side.
  EXPECT_FLOAT_EQ(m->currentHealth, 500);
  // The first fireball belongs to the bomb that struck the monster, so the second marks the
  // landing on the ground. That bomb then lies there for 0.4 s, unlike the one that hit the
  // monster.
  ASSERT_TRUE(RunUntil([&] { return CountNamed("Fireball") >= 2; }, 1));
  const double landed = engine->time.time;
  ASSERT_TRUE(onGround);
  ASSERT_TRUE(RunUntil([&] { return !onGround; }, 1));
  EXPECT_NEAR(engine->time.time - landed, 0.4, 0.05);
  // The level's end takes every bomb at once.
  zd::Handle<zd::GameObject> late = engine->Instantiate(content::kBombPath, {6, 5, 5}, {});
  Frames(1);
  ui->isEndGame = true;
  Frames(2);
  EXPECT_FALSE(late);
}

TEST_F(SkillTest, TheFreezeLastsItsTimeAndItsCountdownStopsWithTheLevel) {
  zd::Button* button = SkillButton("Skill3Button");
  FreezeAllEnemies& freeze = FreezeAllEnemies::Ensure();
  freeze.BtnSkillDongBang = &button->gameObject();
  // The helper creates the button disabled, so it is enabled here to make the freeze's own
  // switching visible.
  button->interactable = true;
  freeze.StartFreeze();
  EXPECT_FALSE(button->interactable);
  // Checks at 4.9 and 5.1 s put the end of the freeze between them.
  Run(4.9);
  EXPECT_TRUE(FreezeAllEnemies::Active());
  Run(0.2);
  EXPECT_FALSE(FreezeAllEnemies::Active());
  EXPECT_TRUE(button->interactable);

  freeze.StartFreeze();
  Run(1);
  ui->IsWinGame = true;
  Run(10);
  EXPECT_TRUE(freeze.IsDongBangAllEnemy);
  // The second freeze counts from zero again: one second had run when the level was won, and the
  // ten seconds after that add nothing, so the monsters stay frozen.
  EXPECT_NEAR(freeze.timerDongBang, 1.0f, 0.02f);
}

}  // namespace
}  // namespace game
