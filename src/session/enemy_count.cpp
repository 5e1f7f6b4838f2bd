#include "session/enemy_count.h"

#include <algorithm>

namespace game {

EnemyCount EnemyCount::Count(int32_t sceneMaxEnemy, const std::vector<EntityInfoEnemy>& entries) {
  EnemyCount out;
  out.MAX_ENEMY = sceneMaxEnemy;
  for (const EntityInfoEnemy& e : entries) out.MAX_ENEMY += e.numberEnemy;
  out.CURRENT_ENEMY_HP = out.MAX_ENEMY;
  return out;
}

float EnemyCount::Progress() const {
  // A scene value of 0 with an empty level would divide by zero.
  if (MAX_ENEMY <= 0) return 0.0f;
  float p = static_cast<float>(MAX_ENEMY - CURRENT_ENEMY_HP) / static_cast<float>(MAX_ENEMY);
  return std::clamp(p, 0.0f, 1.0f);
}

}  // namespace game
