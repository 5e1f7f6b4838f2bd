/*
 * Checks how a bonus level is laid out, from the fixed table of rows up to the finished plan. A
 * layout's text is parsed into hero cells, and a second table turns each cell into an area.
 * Prepare ties these together: it raises the stored count of bonus levels, picks a row from it and
 * fills the plan from that row. Random picks are checked with a second generator of the same seed,
 * which must give the same draw.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "persistence/game_prefs.h"
#include "persistence/temp_data_folder.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "session/bonus_level_setup.h"
#include "session/cell_area_table.h"

namespace game {
namespace {

using Ints = std::vector<int32_t>;

TEST(BonusLevelLayouts, CellsGoThroughTheCellToAreaTable) {
  // The position is the cell and the value its area, so cell 0 lies in area 3 and cell 5 in area
  // 8. Cells run from 0 to 14; outside that range there is no area.
  EXPECT_EQ(CellAreaTable::MakeListIndex(),
            (Ints{3, 1, 0, 2, 4, 8, 6, 5, 7, 9, 13, 11, 10, 12, 14}));
  EXPECT_FALSE(CellAreaTable::AreaOfCell(15));
  EXPECT_FALSE(CellAreaTable::AreaOfCell(-1));

  struct Row {
    int32_t boss;
    Ints cells;
  };
  const Row rows[] = {
      {1, {0, 1, 2, 3, 4}},
      {1, {4, 9, 6, 7, 8, 5, 10}},
      {2, {14, 9, 6, 7, 8, 0, 5}},
      {3, {8, 9, 5, 6, 7, 3, 13, 1, 11}},
      {2, {5, 6, 7, 8, 9, 1, 11}},
      {2, {5, 6, 7, 8, 9, 3, 13}},
      {3, {5, 6, 7, 8, 9, 14, 13, 12, 11, 10}},
      {3, {4, 3, 2, 1, 0, 14, 13, 12, 11, 7}},
      {2, {4, 3, 2, 1, 0, 6, 7, 8, 9, 5}},
      {2, {9, 8, 7, 6, 5, 4, 14, 0, 10}},
  };
  const std::vector<EntityBonusLevel>& layouts = BonusLevelSetup::Layouts();
  ASSERT_EQ(layouts.size(), 10u);
  zd::LogCapture log;
  for (size_t i = 0; i < layouts.size(); ++i) {
    EXPECT_EQ(layouts[i].indexLevelBoss, rows[i].boss) << "row " << i + 1;
    EXPECT_EQ(layouts[i].Cells(), rows[i].cells) << "row " << i + 1;
  }
  // A cell that cannot be used is logged, so an empty log shows that none of the ten rows lost
  // one.
  EXPECT_TRUE(log.errors.empty()) << log.errors;
}

TEST(BonusLevelLayouts, ABadCellIsSkipped) {
  zd::LogCapture log;
  // Dropped are the x, which is no number, 15 and -1, which lie outside the cells, and the gap
  // between two bars. The rest keep their order.
  EXPECT_EQ(EntityBonusLevel(1, "1|x|15|-1||3").Cells(), (Ints{1, 3}));
  EXPECT_FALSE(log.errors.empty());
  EXPECT_TRUE(EntityBonusLevel(1, "").Cells().empty());
}

TEST(BonusLevelLayouts, RowByCountThenRandomFromTheEleventh) {
  zd::Random random(1);
  for (int32_t d = 1; d <= 10; ++d) EXPECT_EQ(BonusLevelSetup::RowForCount(d, random), d - 1);
  // A count of 0 stays on the first row instead of giving -1.
  EXPECT_EQ(BonusLevelSetup::RowForCount(0, random), 0);

  std::set<int32_t> seen;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    zd::Random a(seed), b(seed);
    int32_t row = BonusLevelSetup::RowForCount(11, a);
    // Both generators start from the same seed, so the row must be the first draw of Range(0, 10),
    // whose upper end is left out.
    EXPECT_EQ(row, b.Range(0, 10));
    seen.insert(row);
  }
  EXPECT_EQ(seen.size(), 10u);  // any of the ten, the last one included
}

class BonusLevelSetupTest : public testing::TempDataFolder {};

TEST_F(BonusLevelSetupTest, TheFirstBonusLevelShowsTheHintAndUsesRowOne) {
  zd::PrefStore store(folder);
  GamePrefs prefs(store);
  zd::Random random(1);
  BonusLevelPlan plan = BonusLevelSetup::Prepare(prefs, random);
  EXPECT_EQ(plan.lvBonus, 1);
  // The raised count is written back at once, so the next Prepare moves on to the following row.
  EXPECT_EQ(store.GetInt("lvBonus", 0), 1);
  EXPECT_TRUE(plan.showTutorialBonusLv);
  EXPECT_EQ(plan.row, 0);
  EXPECT_EQ(plan.indexLevelBonusBoss, 1);
  EXPECT_EQ(plan.heroCells, (Ints{0, 1, 2, 3, 4}));
  // The cells 0 to 4 of the row above, passed through the cell table one by one.
  EXPECT_EQ(plan.heroAreas, (Ints{3, 1, 0, 2, 4}));
  EXPECT_EQ(plan.bossEntry, (EntityInfoEnemy{true, 0, 1}));

  BonusLevelPlan second = BonusLevelSetup::Prepare(prefs, random);
  EXPECT_EQ(second.lvBonus, 2);
  EXPECT_FALSE(second.showTutorialBonusLv);
  EXPECT_EQ(second.row, 1);
}

TEST_F(BonusLevelSetupTest, TheHintIsNotShownOnceSeen) {
  zd::PrefStore store(folder);
  store.SetInt("TutorialBonusLv", 1);
  GamePrefs prefs(store);
  zd::Random random(1);
  EXPECT_FALSE(BonusLevelSetup::Prepare(prefs, random).showTutorialBonusLv);
}

TEST_F(BonusLevelSetupTest, TheFifthUsesRowFiveAndTheEleventhARandomRow) {
  zd::PrefStore store(folder);
  GamePrefs prefs(store);
  // Prepare adds one before it picks, so a stored 4 gives the fifth level and row index 4.
  store.SetInt("lvBonus", 4);
  zd::Random random(1);
  BonusLevelPlan fifth = BonusLevelSetup::Prepare(prefs, random);
  EXPECT_EQ(fifth.row, 4);
  // The row's boss is 2 and the entry holds 1; the first row has boss 1 and entry 0. The entry
  // counts from zero.
  EXPECT_EQ(fifth.bossEntry, (EntityInfoEnemy{true, 1, 1}));
  EXPECT_EQ(fifth.heroAreas.size(), 7u);
  EXPECT_EQ(fifth.heroAreas, (Ints{8, 6, 5, 7, 9, 1, 11}));

  store.SetInt("lvBonus", 10);
  zd::Random a(31), b(31);
  BonusLevelPlan eleventh = BonusLevelSetup::Prepare(prefs, a);
  EXPECT_EQ(eleventh.lvBonus, 11);
  // This matches only if Prepare takes nothing from the generator before it draws the row.
  int32_t row = b.Range(0, 10);
  EXPECT_EQ(eleventh.row, row);
  const EntityBonusLevel& layout = BonusLevelSetup::Layouts()[static_cast<size_t>(row)];
  EXPECT_EQ(eleventh.indexLevelBonusBoss, layout.indexLevelBoss);
  EXPECT_EQ(eleventh.heroCells, layout.Cells());
}

}  // namespace
}  // namespace game
