// Where spawned monsters appear: the even ("spawnPosGrp_Chan") and odd ("spawnPosGrp_Le")
// spawn points, and the placement of one monster with its random sideways offset.
#pragma once

#include <optional>
#include <vector>

#include "platform/math.h"
#include "session/wave_spawner.h"

namespace zd {
class Random;
}

namespace game {

struct MonsterPlacement {
  zd::Vec3 position;    // where the copy of the template is created
  zd::Vec3 oriBurnPos;  // its birth position
  bool isChan = true;   // child of "spawnPosGrp_Chan" (true) or "spawnPosGrp_Le"
};

struct SpawnPointTable {
  static constexpr float kSpawnHeight = 0.15f;
  static constexpr float kSideOffset = 1.0f;  // the offset along z is drawn from [-1, 1]

  std::vector<zd::Vec3> listPosEnemy;    // even points; the built-in map needs 4
  std::vector<zd::Vec3> listPosEnemyLe;  // odd points; the built-in map needs 3

  // Draws the offset j from `random` (one draw per monster, in spawn order): position
  // (x, 0.15, z + j), birth position (x, y, z + j). Nullopt (logged) when the point
  // index is beyond the table, a fault of the content rather than a reason to crash.
  std::optional<MonsterPlacement> Place(const SpawnOrder& order, zd::Random& random) const {
    return Place(listPosEnemy, listPosEnemyLe, order, random);
  }
  // The same over point lists kept elsewhere (the session's own fields).
  static std::optional<MonsterPlacement> Place(const std::vector<zd::Vec3>& listPosEnemy,
                                               const std::vector<zd::Vec3>& listPosEnemyLe,
                                               const SpawnOrder& order, zd::Random& random);
};

}  // namespace game
