// The fight's short effects as a player sees them in a real fight: the gun's barrel
// flashes at a shot, a hit monster lights up, damage numbers fan out, and coins fly from a
// fallen monster to the purse (and land there).
#include "combat/fight_flashes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat/enemy_gun.h"
#include "combat/idle_hunt_monster_controller.h"
#include "platform/model.h"
#include "platform/ui/rect_transform.h"
#include "ui/coin_flight.h"
#include "ui/ui_fixture.h"

namespace game {
namespace {

TEST(PopupSpread, NumbersInARowStandApart) {
  constexpr int kRow = 6;
  for (int i = 0; i < kRow; ++i)
    for (int j = i + 1; j < kRow; ++j) {
      const zd::Vec2 a = PopupSpread::Offset(static_cast<uint64_t>(i));
      const zd::Vec2 b = PopupSpread::Offset(static_cast<uint64_t>(j));
      EXPECT_GT((a - b).Length(), 0.4f) << i << " and " << j;
    }
  EXPECT_EQ(PopupSpread::Offset(0).x, PopupSpread::Offset(kRow).x) << "the slots repeat";
}

TEST(CoinFlight, ACoinLeavesItsPlaceSwingsAndLandsInThePurse) {
  const zd::Vec2 from{-300, -200}, to{400, 900};
  struct Case {
    float t;
    zd::Vec2 at;
  } const ends[] = {{0, from}, {1, to}, {-1, from}, {2, to}};
  for (const Case& c : ends) {
    const zd::Vec2 p = CoinFlight::PathPoint(from, to, c.t);
    EXPECT_NEAR(p.x, c.at.x, 1e-3f) << c.t;
    EXPECT_NEAR(p.y, c.at.y, 1e-3f) << c.t;
  }
  // Halfway along it is off the straight line.
  const zd::Vec2 mid = CoinFlight::PathPoint(from, to, 0.6f);
  const zd::Vec2 d = to - from, m = mid - from;
  EXPECT_GT(std::fabs(d.x * m.y - d.y * m.x) / d.Length(), 50);
}

using FightEffectsTest = testing::UiTest;

TEST_F(FightEffectsTest, ShotsHitsAndFallenMonstersShow) {
  ReturningPlayer();
  Load();
  StartFight();
  session().isAutoSungMay = true;
  bool flashed = false, lit = false, coins = false;
  for (int i = 0; i < 60 * 40 && !(flashed && lit && coins); ++i) {
    engine->Frame(kFrame);
    if (zd::GameObject* f = engine->scene.Find("MuzzleFlash"); f && f->activeInHierarchy())
      flashed = true;
    for (const auto& m : session().currMonsterList)
      if (const idleHuntMonsterController* c = m.Get())
        for (const zd::Model* model : c->gameObject().GetComponentsInChildren<zd::Model>())
          lit = lit || model->flash > 0.5f;
    coins = coins || engine->scene.Find("flyingCoin");
  }
  EXPECT_TRUE(flashed) << "no flash at the barrel";
  EXPECT_TRUE(lit) << "no hit lit a monster";
  ASSERT_TRUE(coins) << "no coins flew";
  // They end in the purse and are gone.
  Run(CoinFlight::kDuration + 0.5);
  EXPECT_FALSE(engine->scene.Find("flyingCoin"));
}

}  // namespace
}  // namespace game
