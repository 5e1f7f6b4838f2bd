/*
 * Decides when the next group of a wave is due and what it consists of. The caller owns the
 * counters and timers and must pass the same ones on each run, since they carry the progress from
 * one frame to the next.
 */
#include "session/wave_spawner.h"

#include <algorithm>

namespace game {

std::vector<SpawnOrder> WaveSpawner::Tick(const std::vector<EntityInfoEnemy>& listEnemys,
                                          int32_t& countEnemyReal, int32_t& countEnemy,
                                          float& MaxTimeCreateEnemy, float& TimeCreateEnemy,
                                          float deltaTime) {
  std::vector<SpawnOrder> orders;
  if (countEnemyReal < 0 || countEnemyReal >= static_cast<int32_t>(listEnemys.size()))
    return orders;

  const EntityInfoEnemy& e = listEnemys[static_cast<size_t>(countEnemyReal)];
  int32_t n = e.numberEnemy;
  int32_t q = n / kGroupSize;
  int32_t r = n % kGroupSize;
  // For 7 monsters q is 1 and r is 3, so there are 2 groups: four on the even points, then three
  // on the odd ones.
  int32_t groups = q + (r > 0 ? 1 : 0);

  // An entry with no monsters has 0 groups, so it is passed over on its first run.
  if (countEnemy > groups) {
    countEnemy = 1;
    ++countEnemyReal;
    return orders;
  }

  TimeCreateEnemy += deltaTime;
  if (TimeCreateEnemy < MaxTimeCreateEnemy) return orders;
  MaxTimeCreateEnemy = kGroupInterval;
  TimeCreateEnemy = 0.0f;

  if (countEnemy <= q) {
    for (int32_t k = 0; k < kGroupSize; ++k) orders.push_back({e.indexEnemy, k, e.isBoss, true});
  } else {
    bool isChan = r % 2 == 0;
    for (int32_t k = 0; k < r; ++k) orders.push_back({e.indexEnemy, k, e.isBoss, isChan});
  }
  ++countEnemy;
  return orders;
}

int32_t WaveSpawner::BossHealthMultiplier(int32_t gameLevel) {
  // A damaged record's level 0 or below would give a boss without health.
  return std::clamp(gameLevel, 1, kBossHealthMaxMultiplier);
}

}  // namespace game
