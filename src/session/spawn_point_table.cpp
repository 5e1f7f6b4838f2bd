/*
 * Turns a spawn order into world positions, choosing the even or odd list by isChan and shifting
 * the point along z by a random amount.
 */
#include "session/spawn_point_table.h"

#include <string>

#include "platform/log.h"
#include "platform/random.h"

namespace game {

std::optional<MonsterPlacement> SpawnPointTable::Place(const std::vector<zd::Vec3>& listPosEnemy,
                                                       const std::vector<zd::Vec3>& listPosEnemyLe,
                                                       const SpawnOrder& order,
                                                       zd::Random& random) {
  const std::vector<zd::Vec3>& points = order.isChan ? listPosEnemy : listPosEnemyLe;
  // Checked before the draw, so a refused order uses no random number and leaves the sequence for
  // later monsters unchanged.
  if (order.indexCurrEnemy < 0 || order.indexCurrEnemy >= static_cast<int32_t>(points.size())) {
    zd::Log::Error(std::string("spawn points: no ") + (order.isChan ? "even" : "odd") + " point " +
                   std::to_string(order.indexCurrEnemy) + "; monster not created");
    return std::nullopt;
  }
  const zd::Vec3& point = points[static_cast<size_t>(order.indexCurrEnemy)];
  float j = random.Range(-kSideOffset, kSideOffset);
  MonsterPlacement out;
  // Both positions share one offset and differ only in height: point (1.5, 0, 30) with j = 0.5
  // gives (1.5, 0.15, 30.5) and (1.5, 0, 30.5).
  out.position = {point.x, kSpawnHeight, point.z + j};
  out.oriBurnPos = {point.x, point.y, point.z + j};
  out.isChan = order.isChan;
  return out;
}

}  // namespace game
