// The wave spawner of a fight, without the scene: advanced once per frame tick with the
// frame's scaled time, it says which monsters to create and at which spawn point.
//
// Each entry spawns in groups: full groups of four on the even points, then the rest
// (one to three) on the even points when two, on the odd points when one or three. The
// first group of the level comes 0.9 s after the fight starts, every later one 3.5 s
// after the previous, whether or not its monsters are dead.
#pragma once

#include <cstdint>
#include <vector>

#include "session/entity_info_enemy.h"

namespace game {

// "Create one monster of kind indexEnemy at point indexCurrEnemy of the even (isChan) or
// odd spawn points."
struct SpawnOrder {
  int32_t indexEnemy = 0;
  int32_t indexCurrEnemy = 0;
  bool isBoss = false;
  bool isChan = true;

  bool operator==(const SpawnOrder&) const = default;
};

class WaveSpawner {
 public:
  static constexpr float kFirstGroupDelay = 0.9f;
  static constexpr float kGroupInterval = 3.5f;
  static constexpr int32_t kGroupSize = 4;
  static constexpr float kBossScale = 2.2f;
  static constexpr int32_t kBossHealthMaxMultiplier = 20;

  WaveSpawner() = default;
  explicit WaveSpawner(std::vector<EntityInfoEnemy> entries) : listEnemys(std::move(entries)) {}

  // One run of the spawner, with the frame's scaled time. Returns the monsters to create
  // now, in creation order (empty most frames). Finishing an entry takes a run of its
  // own in which no time is counted.
  std::vector<SpawnOrder> Tick(float deltaTime) {
    return Tick(listEnemys, countEnemyReal, countEnemy, MaxTimeCreateEnemy, TimeCreateEnemy,
                deltaTime);
  }
  // The same over state kept elsewhere (the session holds these as its own fields).
  static std::vector<SpawnOrder> Tick(const std::vector<EntityInfoEnemy>& listEnemys,
                                      int32_t& countEnemyReal, int32_t& countEnemy,
                                      float& MaxTimeCreateEnemy, float& TimeCreateEnemy,
                                      float deltaTime);

  // Every entry has been spawned.
  bool AllEntriesSpawned() const {
    return countEnemyReal >= static_cast<int32_t>(listEnemys.size());
  }

  // A boss's health is its template's times this: the level up to 20, then 20.
  static int32_t BossHealthMultiplier(int32_t gameLevel);

  std::vector<EntityInfoEnemy> listEnemys;
  int32_t countEnemyReal = 0;  // entry being spawned
  int32_t countEnemy = 1;      // next group within the entry, from 1
  float MaxTimeCreateEnemy = kFirstGroupDelay;
  float TimeCreateEnemy = 0.0f;
};

}  // namespace game
