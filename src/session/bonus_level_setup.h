// The set-up of a bonus level: which of the ten layouts is played, where its starting
// heroes stand, and its one boss entry.
#pragma once

#include <cstdint>
#include <vector>

#include "session/entity_bonus_level.h"
#include "session/entity_info_enemy.h"

namespace zd {
class Random;
}

namespace game {

class GamePrefs;

struct BonusLevelPlan {
  int32_t lvBonus = 0;  // bonus levels started, this one included
  bool showTutorialBonusLv = false;
  int32_t row = 0;  // 0-based row of the layout table
  int32_t indexLevelBonusBoss = 2;
  // Level-1 near heroes to place without the drop effect, in order: the layout's cells
  // and, at the same positions, their areas through the cell-to-area table.
  std::vector<int32_t> heroCells;
  std::vector<int32_t> heroAreas;
  EntityInfoEnemy bossEntry;
};

class BonusLevelSetup {
 public:
  // The ten layouts, in order.
  static const std::vector<EntityBonusLevel>& Layouts();

  // 0-based row for the d-th bonus level: row d - 1 for the first ten, a uniform draw
  // from the eleventh on. A count below 1 (a damaged store) uses the first row.
  static int32_t RowForCount(int32_t d, zd::Random& random);

  // Adds 1 to "lvBonus" and plans the level it counts; reads "TutorialBonusLv".
  static BonusLevelPlan Prepare(GamePrefs& prefs, zd::Random& random);
};

}  // namespace game
