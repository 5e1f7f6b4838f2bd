/*
 * Checks when monsters are spawned, in what groups, and where each one is placed. A WaveSpawner is
 * given a level's entries, is ticked with elapsed time and returns the orders that are due; a
 * SpawnPointTable then turns an order into a position. Entries are worked through in sequence, in
 * groups of at most four, and the size of a group decides whether its orders use the even or the
 * odd points. The last test joins both halves over the built-in levels and a few random ones.
 */
#include "session/wave_spawner.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/log.h"
#include "platform/random.h"
#include "session/level_map.h"
#include "session/level_tuning.h"
#include "session/spawn_point_table.h"

namespace game {
namespace {

// 1/64 s is exact in binary, so the tick of every group is known: 0.9 s is reached at
// tick 58 (0.906 s), each 3.5 s interval takes 224 ticks, and finishing an entry takes
// one tick of its own in which no time is counted.
constexpr float kDt = 1.0f / 64.0f;

struct Group {
  int tick;
  std::vector<SpawnOrder> orders;
};

// Ticks count from 1, so tick n ends after n / 64 s. Ticks without orders are not recorded; the
// gaps between tick numbers show the waits.
std::vector<Group> RunSpawner(const std::vector<EntityInfoEnemy>& entries, int ticks) {
  WaveSpawner spawner(entries);
  std::vector<Group> groups;
  for (int tick = 1; tick <= ticks; ++tick) {
    std::vector<SpawnOrder> orders = spawner.Tick(kDt);
    if (!orders.empty()) groups.push_back({tick, orders});
  }
  return groups;
}

// Points are numbered from 0 within each group, so k is the index into the even or odd point list.
std::vector<SpawnOrder> Orders(int32_t kind, int32_t count, bool isBoss, bool isChan) {
  std::vector<SpawnOrder> out;
  for (int32_t k = 0; k < count; ++k) out.push_back({kind, k, isBoss, isChan});
  return out;
}

// The seed has no effect on levels held by the map; past them it makes the drawn waves the same on
// each call.
std::vector<EntityInfoEnemy> Level(int32_t level) {
  zd::Random random(1);
  return LevelMap().WavesForLevel(level, random);
}

TEST(WaveSpawner, Level1) {
  std::vector<Group> groups = RunSpawner(Level(1), 2000);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].tick, 58);
  EXPECT_EQ(groups[0].orders, Orders(0, 2, false, true));  // two even points
}

TEST(WaveSpawner, Level9) {
  std::vector<Group> groups = RunSpawner(Level(9), 2000);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].tick, 58);
  EXPECT_EQ(groups[0].orders, Orders(2, 4, false, true));
  EXPECT_EQ(groups[1].tick, 58 + 1 + 224);                  // 4.42 s
  EXPECT_EQ(groups[1].orders, Orders(0, 3, false, false));  // three odd points
}

TEST(WaveSpawner, Level25) {
  // The groups fall on ticks 58, 283, 507 and 732. The run goes on well past the last one, so a
  // surplus group would be noticed.
  std::vector<Group> groups = RunSpawner(Level(25), 3000);
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].tick, 58);
  EXPECT_EQ(groups[0].orders, Orders(4, 1, true, false));  // a lone boss on odd point 0
  EXPECT_EQ(groups[1].tick, 58 + 1 + 224);
  EXPECT_EQ(groups[1].orders, Orders(2, 4, false, true));
  EXPECT_EQ(groups[2].tick, 58 + 1 + 224 + 224);  // same entry: no finishing tick
  EXPECT_EQ(groups[2].orders, Orders(2, 3, false, false));
  EXPECT_EQ(groups[3].tick, 58 + 1 + 224 + 224 + 1 + 224);
  EXPECT_EQ(groups[3].orders, Orders(3, 1, true, false));
}

TEST(WaveSpawner, GroupsOfAnEntry) {
  struct Group {
    int32_t count;
    bool isChan;
  };
  struct Case {
    int32_t number;
    std::vector<Group> groups;
  };
  // Fours are taken first and the rest forms the last group, each with the parity of its own size:
  // 7 gives an even 4 and an odd 3.
  const Case cases[] = {
      {1, {{1, false}}},
      {2, {{2, true}}},
      {3, {{3, false}}},
      {4, {{4, true}}},
      {5, {{4, true}, {1, false}}},
      {6, {{4, true}, {2, true}}},
      {7, {{4, true}, {3, false}}},
      {8, {{4, true}, {4, true}}},
      {9, {{4, true}, {4, true}, {1, false}}},
      {0, {}},
  };
  for (const Case& c : cases) {
    WaveSpawner spawner({{false, 6, c.number}});
    std::vector<std::vector<SpawnOrder>> got;
    for (int i = 0; i < 20; ++i) {
      // Ten seconds exceed either wait, yet one call gives at most one group. Twenty calls are
      // ample: nine monsters need three for the groups and one to finish the entry.
      std::vector<SpawnOrder> orders = spawner.Tick(10.0f);
      if (!orders.empty()) got.push_back(orders);
    }
    // Fatal on a mismatch, because the loop below indexes the expected groups by the spawned ones.
    ASSERT_EQ(got.size(), c.groups.size()) << c.number;
    for (size_t g = 0; g < got.size(); ++g)
      EXPECT_EQ(got[g], Orders(6, c.groups[g].count, false, c.groups[g].isChan))
          << c.number << " group " << g;
    EXPECT_TRUE(spawner.AllEntriesSpawned()) << c.number;
  }
}

TEST(WaveSpawner, CountsOnlyTheTimeItIsGiven) {
  WaveSpawner spawner({{false, 0, 4}, {false, 1, 1}});
  EXPECT_TRUE(spawner.Tick(0.875f).empty());                              // below 0.9
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(spawner.Tick(0.0f).empty());  // time scale 0
  EXPECT_EQ(spawner.Tick(0.03125f).size(), 4u);                           // 0.906 s
  EXPECT_EQ(spawner.MaxTimeCreateEnemy, 3.5f);

  // Finishing the entry counts none of this run's time, however long.
  EXPECT_TRUE(spawner.Tick(100.0f).empty());
  EXPECT_EQ(spawner.countEnemyReal, 1);
  EXPECT_EQ(spawner.countEnemy, 1);
  // Had the 100 s been counted, the 3.5 s wait would be over and the 3.25 s run below would
  // already spawn.
  EXPECT_EQ(spawner.TimeCreateEnemy, 0.0f);
  EXPECT_TRUE(spawner.Tick(3.25f).empty());
  EXPECT_FALSE(spawner.AllEntriesSpawned());
  // 3.25 + 0.25 is exactly 3.5, so reaching the limit is enough; it need not be passed.
  EXPECT_EQ(spawner.Tick(0.25f), Orders(1, 1, false, false));
  EXPECT_FALSE(spawner.AllEntriesSpawned());  // the entry is finished by the next run
  EXPECT_TRUE(spawner.Tick(0.0f).empty());
  EXPECT_TRUE(spawner.AllEntriesSpawned());
  EXPECT_TRUE(spawner.Tick(100.0f).empty());
}

TEST(WaveSpawner, AnEmptyLevelNeverSpawns) {
  WaveSpawner spawner;
  EXPECT_TRUE(spawner.AllEntriesSpawned());
  EXPECT_TRUE(spawner.Tick(100.0f).empty());
}

TEST(WaveSpawner, BossHealthMultiplier) {
  const std::pair<int32_t, int32_t> cases[] = {{1, 1},   {7, 7},    {20, 20}, {21, 20},
                                               {30, 20}, {500, 20}, {0, 1},   {-3, 1}};
  // The level is clamped to 1..20: 7 stays 7, 21 becomes 20 and -3 becomes 1.
  for (auto [level, m] : cases) EXPECT_EQ(WaveSpawner::BossHealthMultiplier(level), m) << level;
}

TEST(SpawnPoints, PlacesOnThePointWithARandomSidewaysOffset) {
  SpawnPointTable table;
  table.listPosEnemy = {{1, 2, 10}, {3, 2, 10}};
  table.listPosEnemyLe = {{-5, 0.5f, 20}};
  zd::Random random(9);
  for (int i = 0; i < 200; ++i) {
    // The order's second field is the point index and its last picks the list, so this is
    // listPosEnemy[1]. The offset moves z only, here within 10 ± 1. The position takes a fixed
    // height of 0.15, while oriBurnPos keeps the point's own y but shares the shifted z.
    std::optional<MonsterPlacement> even = table.Place({0, 1, false, true}, random);
    ASSERT_TRUE(even);
    EXPECT_EQ(even->position.x, 3.0f);
    EXPECT_EQ(even->position.y, 0.15f);
    EXPECT_GE(even->position.z, 9.0f);
    EXPECT_LE(even->position.z, 11.0f);
    EXPECT_EQ(even->oriBurnPos.x, 3.0f);
    EXPECT_EQ(even->oriBurnPos.y, 2.0f);
    EXPECT_EQ(even->oriBurnPos.z, even->position.z);
    EXPECT_TRUE(even->isChan);
  }
  zd::Random a(4), b(4);
  std::optional<MonsterPlacement> odd = table.Place({0, 0, false, false}, a);
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->position.x, -5.0f);
  // The equal seed makes b's first draw the offset that Place took from a.
  EXPECT_EQ(odd->position.z, 20.0f + b.Range(-1.0f, 1.0f));  // one draw per monster
  EXPECT_FALSE(odd->isChan);
}

TEST(SpawnPoints, APointBeyondTheTableIsLoggedNotACrash) {
  SpawnPointTable table;
  table.listPosEnemy = {{0, 0, 0}};
  zd::Random random(1);
  zd::LogCapture log;
  // The three refusals are an index past the only even point, an odd list with no points, and a
  // negative index.
  EXPECT_FALSE(table.Place({0, 1, false, true}, random));
  EXPECT_FALSE(table.Place({0, 0, false, false}, random));
  EXPECT_FALSE(table.Place({0, -1, false, true}, random));
  EXPECT_FALSE(log.errors.empty());
}

TEST(SpawnPoints, TheDefaultTableCoversEveryBuiltInLevel) {
  LevelTuning tuning;
  // Four and three are enough because groups hold at most four: an even group reaches index 3, an
  // odd one index 2.
  EXPECT_EQ(tuning.spawnPoints.listPosEnemy.size(), 4u);
  EXPECT_EQ(tuning.spawnPoints.listPosEnemyLe.size(), 3u);
  zd::Random random(5);
  zd::LogCapture log;
  // Levels 41 to 45 lie past the map and bring in drawn waves as well.
  for (int32_t level = 1; level <= 45; ++level) {
    WaveSpawner spawner(Level(level));
    // The limit of 200 ends the loop for a spawner that never finishes, and the check after it
    // then reports the level.
    for (int i = 0; i < 200 && !spawner.AllEntriesSpawned(); ++i)
      for (const SpawnOrder& order : spawner.Tick(5.0f))
        EXPECT_TRUE(tuning.spawnPoints.Place(order, random)) << level;
    EXPECT_TRUE(spawner.AllEntriesSpawned()) << level;
  }
  EXPECT_TRUE(log.errors.empty()) << log.errors;
}

}  // namespace
}  // namespace game
