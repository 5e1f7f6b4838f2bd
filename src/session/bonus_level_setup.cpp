/*
 * Turns the next bonus level into a plan: Prepare counts the level in the preferences, RowForCount
 * maps the count to a layout row, and that row supplies the boss and the hero positions.
 */
#include "session/bonus_level_setup.h"

#include "persistence/game_prefs.h"
#include "platform/random.h"
#include "session/cell_area_table.h"

namespace game {

const std::vector<EntityBonusLevel>& BonusLevelSetup::Layouts() {
  static const std::vector<EntityBonusLevel> layouts = {
      {1, "0|1|2|3|4"},
      {1, "4|9|6|7|8|5|10"},
      {2, "14|9|6|7|8|0|5"},
      {3, "8|9|5|6|7|3|13|1|11"},
      {2, "5|6|7|8|9|1|11"},
      {2, "5|6|7|8|9|3|13"},
      {3, "5|6|7|8|9|14|13|12|11|10"},
      {3, "4|3|2|1|0|14|13|12|11|7"},
      {2, "4|3|2|1|0|6|7|8|9|5"},
      {2, "9|8|7|6|5|4|14|0|10"},
  };
  return layouts;
}

int32_t BonusLevelSetup::RowForCount(int32_t d, zd::Random& random) {
  auto rows = static_cast<int32_t>(Layouts().size());
  if (d < 1) return 0;
  // Count 1 gives row 0 and count 10 gives row 9; count 11 is the first to draw.
  if (d <= rows) return d - 1;
  return random.Range(0, rows);
}

BonusLevelPlan BonusLevelSetup::Prepare(GamePrefs& prefs, zd::Random& random) {
  BonusLevelPlan plan;
  plan.lvBonus = prefs.AddInt(PrefKeys::lvBonus, 1);
  plan.showTutorialBonusLv = plan.lvBonus == 1 && !prefs.GetFlag(PrefKeys::TutorialBonusLv);
  plan.row = RowForCount(plan.lvBonus, random);
  const EntityBonusLevel& layout = Layouts()[static_cast<size_t>(plan.row)];
  plan.indexLevelBonusBoss = layout.indexLevelBoss;
  // Both lists grow in the same step, so equal positions describe the same hero. Row 0 has cells
  // 0, 1, 2, 3, 4 and gets areas 3, 1, 0, 2, 4.
  for (int32_t cell : layout.Cells()) {
    plan.heroCells.push_back(cell);
    plan.heroAreas.push_back(*CellAreaTable::AreaOfCell(cell));  // Cells() keeps 0..14 only
  }
  plan.bossEntry = {true, plan.indexLevelBonusBoss - 1, 1};
  return plan;
}

}  // namespace game
