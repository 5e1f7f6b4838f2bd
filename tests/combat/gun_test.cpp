// The player's gun: its upgrade formulas, automatic and manual fire, the magazine and its
// reload, and the bullets' damage.
#include <gtest/gtest.h>

#include "combat/bullet_gun_enemy.h"
#include "combat/combat_fixture.h"
#include "combat/enemy_gun.h"
#include "persistence/pref_keys.h"
#include "platform/ui/ui_text.h"

namespace game {
namespace {

using testing::CombatTest;

TEST(GunFormulas, MagazineReloadAndDamageFollowTheUpgradeLevels) {
  struct Case {
    int32_t gun, levelBullet, levelReload, levelDamage;
    int32_t magazine;
    float reload, damage;
  };
  const Case cases[] = {
      {0, 1, 1, 1, 10, 2.0f, 10},      // the first gun as bought
      {2, 1, 1, 5, 10, 2.0f, 18},      // 2 x 2 + 9 + 5
      {0, 30, 30, 30, 39, 0.55f, 39},  // the shop's highest level
      {7, 5, 11, 1, 14, 1.5f, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gun);
    EXPECT_EQ(EnemyGun::MagazineSize(c.levelBullet), c.magazine);
    EXPECT_NEAR(EnemyGun::ReloadTime(c.levelReload), c.reload, 1e-5f);
    EXPECT_FLOAT_EQ(EnemyGun::BulletDamage(c.gun, c.levelDamage), c.damage);
  }
}

class GunTest : public CombatTest {
 protected:
  EnemyGun* MakeGun(int index = 0) {
    zd::GameObject* g =
        engine->Instantiate(content::GunTemplatePath(index), {0, 0.8f, -6}, zd::Quat::Identity());
    auto* gun = g->GetComponent<EnemyGun>();
    gun->NumberBullet_Txt =
        engine->scene.CreateObject("NumberBullet_Txt")->AddComponent<zd::Text>();
    return gun;
  }
  GamePrefs prefs() { return GameStores::Get().prefs(); }
  int BulletsFlying() const { return CountNamed("BulletGunEnemy"); }
};

TEST_F(GunTest, ReloadUIFollowsTheSelectedGunsStoredLevels) {
  prefs().SetInt(PrefKeys::indexGunSelected, 2);
  prefs().SetInt(PrefKeys::LevelBullet, 2, 5);
  prefs().SetInt(PrefKeys::LevelReload, 2, 11);
  prefs().SetInt(PrefKeys::LevelBullet, 0, 30);  // another gun's level changes nothing
  EnemyGun* gun = MakeGun(2);
  Frames(1);
  EXPECT_EQ(gun->MAX_BULLET, 14);
  EXPECT_FLOAT_EQ(gun->MaxTimeReload, 1.5f);
  EXPECT_EQ(gun->currentNumberBullet, 14);
  EXPECT_EQ(gun->NumberBullet_Txt->text, "14/14");
  // A magazine upgrade refills the magazine.
  gun->ShooterTouch();
  prefs().SetInt(PrefKeys::LevelBullet, 2, 6);
  gun->ReloadUI();
  EXPECT_EQ(gun->NumberBullet_Txt->text, "15/15");
}

TEST_F(GunTest, AutoFireEmptiesTheMagazineInAboutFourSecondsThenReloads) {
  // The display applies the stored switch when it starts.
  prefs().SetFlag(PrefKeys::IsAutoSungMay, true);
  session->isAutoSungMay = true;
  EnemyGun* gun = MakeGun();
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 12}, 1e6f);
  Frames(1);
  // No target: automatic fire waits and spends nothing.
  Run(1);
  EXPECT_EQ(gun->currentNumberBullet, 10);
  session->CurrentEnemyNear = &m->gameObject();
  const double start = engine->time.time;
  ASSERT_TRUE(RunUntil([&] { return gun->currentNumberBullet == 0; }, 6));
  // Ten intervals of 0.42 s, each ending on the first frame past it.
  EXPECT_GE(engine->time.time - start, 4.2 - 1e-6);
  EXPECT_LE(engine->time.time - start, 4.2 + 10 * kFrame + 1e-6);
  Frames(1);
  EXPECT_TRUE(gun->IsReloadingBullet);
  const double emptied = engine->time.time;
  ASSERT_TRUE(RunUntil([&] { return !gun->IsReloadingBullet; }, 3));
  EXPECT_NEAR(engine->time.time - emptied, 2.0, 0.05);
  EXPECT_EQ(gun->currentNumberBullet, 10);
  // Each bullet hit dealt 10 (gun 0 at damage level 1); two bullets a shot.
  Run(0.5);
  const float dealt = 1e6f - m->currentHealth;
  EXPECT_GE(dealt, 190);
  EXPECT_EQ(std::fmod(dealt, 10.0f), 0.0f);
}

TEST_F(GunTest, ManualShotsSpendTheMagazineAndWaitForTheReload) {
  EnemyGun* gun = MakeGun();
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 12}, 1e6f);
  Frames(1);
  gun->ShooterTouch();  // no target: spent, nothing flies
  EXPECT_EQ(gun->currentNumberBullet, 9);
  EXPECT_EQ(BulletsFlying(), 0);
  session->CurrentEnemyNear = &m->gameObject();
  gun->ShooterTouch();
  EXPECT_EQ(BulletsFlying(), 2);
  EXPECT_EQ(gun->mRunner, &m->gameObject());
  for (int i = 0; i < 10; ++i) gun->ShooterTouch();
  EXPECT_EQ(gun->currentNumberBullet, 0);
  EXPECT_TRUE(gun->IsReloadingBullet);
  Run(1);
  const int flying = BulletsFlying();
  gun->ShooterTouch();  // during the reload: nothing
  EXPECT_EQ(BulletsFlying(), flying);
  EXPECT_EQ(gun->currentNumberBullet, 0);
  Run(1.1);
  EXPECT_EQ(gun->currentNumberBullet, 10);
  // After the level's end nothing fires.
  ui->isEndGame = true;
  gun->ShooterTouch();
  EXPECT_EQ(gun->currentNumberBullet, 10);
}

TEST_F(GunTest, ADamageUpgradeAppliesToTheNextHitAndAMissingMuzzleFiresNothing) {
  EnemyGun* gun = MakeGun();
  idleHuntMonsterController* m = SpawnMonster({0, 0.15f, 8}, 1e6f);
  Frames(1);
  session->CurrentEnemyNear = &m->gameObject();
  engine->Destroy(gun->PointShooterRight.Get());
  Frames(1);
  gun->ShooterTouch();
  EXPECT_EQ(BulletsFlying(), 1);
  Run(0.5);
  EXPECT_FLOAT_EQ(m->currentHealth, 1e6f - 10);
  prefs().SetInt(PrefKeys::LevelDamage, 0, 5);
  gun->ShooterTouch();
  Run(0.5);
  EXPECT_FLOAT_EQ(m->currentHealth, 1e6f - 10 - 14);
}

TEST_F(GunTest, ABulletThatMeetsNothingGoesAfterTwoSeconds) {
  EnemyGun* gun = MakeGun();
  zd::GameObject* decoy = engine->scene.CreateObject("decoy");  // no monster, no shape
  decoy->transform.SetPosition({0, 0, 30});
  Frames(1);
  session->CurrentEnemyNear = decoy;
  gun->ShooterTouch();
  Run(1.9);
  EXPECT_EQ(BulletsFlying(), 2);
  Run(0.2);
  EXPECT_EQ(BulletsFlying(), 0);
}

TEST_F(GunTest, TouchesGoToTheGunShownLast) {
  EnemyGun* first = MakeGun(0);
  EnemyGun* second = MakeGun(1);
  Frames(1);
  EXPECT_EQ(EnemyGun::instance, second);
  // Hiding the gun shown last hands the touches to the one still shown.
  second->gameObject().SetActive(false);
  EXPECT_EQ(EnemyGun::instance, first);
  // The shop shows another gun, then the first again.
  first->gameObject().SetActive(false);
  EXPECT_FALSE(EnemyGun::instance);
  second->gameObject().SetActive(true);
  EXPECT_EQ(EnemyGun::instance, second);
  second->gameObject().SetActive(false);
  first->gameObject().SetActive(true);
  EXPECT_EQ(EnemyGun::instance, first);
  session->CurrentEnemyNear = engine->scene.CreateObject("target");
  EnemyGun::instance->ShooterTouch();
  EXPECT_EQ(first->currentNumberBullet, 9);
  EXPECT_EQ(second->currentNumberBullet, 10);
}

}  // namespace
}  // namespace game
