// Thrown projectiles: the launch values, the arc, impact and sticking, and clean-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "combat/bullets.h"
#include "combat/combat_fixture.h"

namespace game {
namespace {

using testing::CombatTest;

TEST(SpearLaunchValues, HalfFlightTimeRiseAndPitch) {
  struct Case {
    float distance, speed;
    float H, verticalSpeed, angle;
  };
  const Case cases[] = {
      {10, 10, 0.5f, 4.9f, 26.1049f},   // climbs 1.2 above the line by mid-flight
      {10, 2, 2.5f, 2.94f, 55.7736f},   // below baseMinPitchPower: the fixed rise
      {40, 2, 10.0f, 2.94f, 55.7736f},  // whatever the distance
      {20, 12, 0.8333f, 8.1667f, 34.2375f},
      {10, 3, 1.6667f, 16.3333f, 79.5923f},  // at the threshold the arc rule applies
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.distance << " at " << c.speed);
    SpearLaunch l = ArcProjectile::ComputeLaunch(c.distance, c.speed, 3);
    EXPECT_NEAR(l.halfFlightTime, c.H, 1e-3f);
    EXPECT_NEAR(l.verticalSpeed, c.verticalSpeed, 1e-3f);
    EXPECT_NEAR(l.angle, c.angle, 1e-3f);
    EXPECT_NEAR(l.angleSpeed, c.angle / c.H, 1e-2f);
  }
  // A throw at its own feet has no flight time: no division by it.
  SpearLaunch none = ArcProjectile::ComputeLaunch(0, 10, 3);
  EXPECT_EQ(none.angleSpeed, 0);
  EXPECT_FALSE(std::isnan(none.angle));
}

class ProjectileTest : public CombatTest {
 protected:
  Bullets* Throw(zd::Vec3 from, zd::GameObject* part, float speed, float attack,
                 zd::Vec3 aim = {}) {
    zd::GameObject* g = engine->Instantiate(content::kSpearPath, from, zd::Quat::Identity());
    auto* b = g->GetComponent<Bullets>();
    b->speed = speed;
    b->startSpearFly(part ? part->transform.position() : aim, attack, part);
    session->spearList.emplace_back(g);
    return b;
  }
  static bool Listed(const std::vector<zd::Handle<zd::GameObject>>& list, const Bullets* b) {
    return std::find(list.begin(), list.end(), zd::Handle<zd::GameObject>(&b->gameObject())) !=
           list.end();
  }
};

TEST_F(ProjectileTest, AThrowAtSpeedTenOverTenRisesAndFallsOntoThePartAndSticks) {
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 10}, 100);
  Frames(1);
  ASSERT_EQ(m->bodyHitPosList.size(), 2u);
  zd::GameObject* body = m->bodyHitPosList[0].Get();
  const zd::Vec3 aim = body->transform.position();
  Bullets* b = Throw({0, aim.y, 0}, body, 10, 35);
  EXPECT_NEAR(b->verticalSpeed, 4.9f, 1e-3f);
  EXPECT_NEAR(b->transform().forward().y, std::sin(b->angle * zd::kDeg2Rad), 1e-3f);
  zd::Handle<zd::GameObject> spear(&b->gameObject());

  float highest = 0, timeOfHighest = 0;
  while (spear && spear->activeSelf() && engine->time.time < 3) {
    Frames(1);
    if (!spear->activeSelf()) break;
    float above = spear->transform.position().y - aim.y;
    if (above > highest) {
      highest = above;
      timeOfHighest = b->time;
    }
  }
  // The free arc would climb 4.9 x 0.5 - 4.9 x 0.5^2 = 1.225 by mid-flight; homing on
  // the part pulls the climb down and ends it earlier.
  EXPECT_GT(highest, 0.6f);
  EXPECT_LT(highest, 1.225f);
  EXPECT_GT(timeOfHighest, 0.25f);
  EXPECT_LT(timeOfHighest, 0.5f);
  EXPECT_NEAR(b->time, 0.95f, 0.1f);  // the tip reaches the body before the full 2H
  // Stuck in the body part: inactive, still listed, its damage dealt once.
  ASSERT_TRUE(spear);
  EXPECT_FALSE(spear->activeSelf());
  EXPECT_EQ(spear->transform.parent(), &body->transform);
  EXPECT_TRUE(Listed(session->spearList, b));
  EXPECT_FLOAT_EQ(m->currentHealth, 65);
  Run(1);
  EXPECT_FLOAT_EQ(m->currentHealth, 65);  // never hit-tested again
  // It goes with its monster.
  m->Damage(100);
  Run(2.6);
  EXPECT_FALSE(spear);
}

TEST_F(ProjectileTest, ASlowThrowRisesAtTheFixedSpeedWhateverTheDistance) {
  zd::GameObject* part = engine->scene.CreateObject("part");
  for (float distance : {4.0f, 30.0f}) {
    part->transform.SetPosition({0, 1, distance});
    Bullets* b = Throw({0, 1, 0}, part, 2, 10);
    EXPECT_FLOAT_EQ(b->verticalSpeed, 2.94f) << distance;
  }
}

TEST_F(ProjectileTest, TwoProjectilesHittingInOneTickDealTwice) {
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 6}, 100);
  Frames(1);
  zd::GameObject* body = m->bodyHitPosList[0].Get();
  const zd::Vec3 aim = body->transform.position();
  Throw({-0.2f, aim.y, 0}, body, 10, 20);
  Throw({0.2f, aim.y, 0}, body, 10, 20);
  Run(1.5);
  EXPECT_FLOAT_EQ(m->currentHealth, 60);
}

TEST_F(ProjectileTest, WithoutAnAimedPartOrOnceItIsGoneTheProjectileUnlistsAndGoes) {
  // No part at all: removed at its first frame tick.
  Bullets* lost = Throw({0, 1, 0}, nullptr, 10, 10, {0, 1, 10});
  zd::Handle<zd::GameObject> lostObj(&lost->gameObject());
  Frames(2);
  EXPECT_FALSE(lostObj);
  EXPECT_TRUE(session->spearList.empty());

  // The part is deleted in flight: removed at the next tick.
  zd::GameObject* part = engine->scene.CreateObject("part");
  part->transform.SetPosition({0, 1, 20});
  Bullets* b = Throw({0, 1, 0}, part, 10, 10);
  zd::Handle<zd::GameObject> flying(&b->gameObject());
  Run(0.3);
  EXPECT_TRUE(flying);
  engine->Destroy(part);
  Frames(2);
  EXPECT_FALSE(flying);
  EXPECT_TRUE(session->spearList.empty());
}

TEST_F(ProjectileTest, TenSecondsWithoutImpactRemoveIt) {
  // A part nothing can hit (no shape) keeps the projectile circling round it.
  zd::GameObject* part = engine->scene.CreateObject("ghost");
  part->transform.SetPosition({0, 1, 8});
  Bullets* b = Throw({0, 1, 0}, part, 10, 10);
  zd::Handle<zd::GameObject> spear(&b->gameObject());
  Run(9.9);
  EXPECT_TRUE(spear);
  Run(0.2);
  EXPECT_FALSE(spear);
  EXPECT_TRUE(session->spearList.empty());
}

TEST_F(ProjectileTest, HitsOnTheGroundOrAnUnknownShapeChangeNothing) {
  zd::GameObject* ground = engine->Instantiate(content::kGroundPath, {0, -0.5f, 0}, {});
  ASSERT_NE(ground, nullptr);
  // A body part that belongs to no monster still holds the projectile, without damage.
  zd::GameObject* post = engine->Build([](zd::Scene& s) {
    zd::GameObject* g = s.CreateObject("post");
    g->tag = "animalsBody";
    g->AddComponent<zd::BoxCollider>()->size = {1, 2, 1};
    return g;
  });
  post->transform.SetPosition({0, 1, 6});
  Bullets* b = Throw({0, 0.3f, 0}, post, 10, 10);
  zd::Handle<zd::GameObject> spear(&b->gameObject());
  Run(1.5);
  ASSERT_TRUE(spear);
  EXPECT_FALSE(spear->activeSelf());
  EXPECT_EQ(spear->transform.parent(), &post->transform);
}

}  // namespace
}  // namespace game
