// The level's monster count behind the progress bar.
#pragma once

#include <cstdint>
#include <vector>

#include "session/entity_info_enemy.h"

namespace game {

struct EnemyCount {
  int32_t MAX_ENEMY = 16;         // the scene value plus the level's monster total
  int32_t CURRENT_ENEMY_HP = 16;  // monsters not yet killed, from MAX_ENEMY down

  // Adds every entry's numberEnemy, in list order, to the scene value of MAX_ENEMY.
  static EnemyCount Count(int32_t sceneMaxEnemy, const std::vector<EntityInfoEnemy>& entries);

  // (MAX_ENEMY - CURRENT_ENEMY_HP) / MAX_ENEMY, in 0..1; 0 when MAX_ENEMY is 0.
  float Progress() const;
};

}  // namespace game
