/*
 * Checks how a level number turns into monster entries, and what is derived from that number or
 * its entries. Level strings are parsed into entries; the map looks a level up in its strings and,
 * past the last one, draws entries from the random source it is handed. The environment and the
 * enemy total are checked against tables of plain values. The expected random waves are rebuilt
 * here by repeating the draws from an equal seed, so a changed order of draws can fail a test just
 * as a wrong range does.
 */
#include "session/level_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/random.h"
#include "session/enemy_count.h"
#include "session/level_environment.h"

namespace game {
namespace {

using Entries = std::vector<EntityInfoEnemy>;

// The field order is boss flag, kind, count: E(2, 4) is four ordinary monsters of kind 2, B(4, 1)
// one boss of kind 4.
EntityInfoEnemy E(int32_t kind, int32_t count) { return {false, kind, count}; }
EntityInfoEnemy B(int32_t kind, int32_t count) { return {true, kind, count}; }

TEST(LevelMap, Grammar) {
  struct Case {
    const char* text;
    Entries entries;
    bool logsError;
  };
  const Case cases[] = {
      {"e0,2", {E(0, 2)}, false},
      {"e2,4|e0,3", {E(2, 4), E(0, 3)}, false},
      {"b4,1|e2,7|b3,1", {B(4, 1), E(2, 7), B(3, 1)}, false},
      {"e14,1|e9,4", {E(14, 1), E(9, 4)}, false},
      {"", {}, false},
      {"e0,2||e1,1|", {E(0, 2), E(1, 1)}, false},  // empty parts are nothing
      {"x1,2|e1,1", {E(1, 1)}, false},             // neither "e" nor "b": skipped
      {"ee3,2", {E(3, 2)}, false},                 // every tag letter is removed
      {"be3,2", {}, true},                         // "e" wins; "b3" is no number
      {"e1,0", {E(1, 0)}, false},
      // Malformed parts are skipped, not fatal.
      {"e1|e2,1", {E(2, 1)}, true},
      {"e,2|e2,1", {E(2, 1)}, true},
      {"ex,2|e2,1", {E(2, 1)}, true},
      {"e2,many|e2,1", {E(2, 1)}, true},
      {"e2,-1|e2,1", {E(2, 1)}, true},
  };
  for (const Case& c : cases) {
    // A fresh capture per row keeps one row's errors from counting for the next. The count's lower
    // bound is 0: "e1,0" stays as an entry, while "e2,-1" is dropped with an error.
    zd::LogCapture log;
    EXPECT_EQ(LevelMap::ParseLevel(c.text), c.entries) << c.text;
    EXPECT_EQ(!log.errors.empty(), c.logsError) << c.text << ": " << log.errors;
  }
}

TEST(LevelMap, BuiltInLevels) {
  LevelMap map;
  // Fatal on failure, because with fewer strings the higher levels below would be drawn at random
  // instead of read from the map.
  ASSERT_EQ(map.listMapLv.size(), 40u);
  zd::Random random(1);
  struct Case {
    int32_t level;
    Entries entries;
  };
  const Case cases[] = {
      {1, {E(0, 2)}},
      {5, {E(1, 2), E(2, 1), B(1, 1)}},
      {9, {E(2, 4), E(0, 3)}},
      {10, {E(2, 2), E(0, 2), B(0, 1), B(1, 1)}},
      {25, {B(4, 1), E(2, 7), B(3, 1)}},
      {39, {E(14, 1), E(9, 4), E(13, 1), E(7, 5), E(8, 2)}},
      {40, {E(12, 2), E(5, 2), E(10, 4), E(7, 2), B(4, 1)}},
  };
  for (const Case& c : cases) EXPECT_EQ(map.WavesForLevel(c.level, random), c.entries) << c.level;

  // Every built-in level reads cleanly and uses monster kinds 0..14 only.
  zd::LogCapture log;
  for (int32_t level = 1; level <= 40; ++level) {
    Entries entries = map.WavesForLevel(level, random);
    EXPECT_FALSE(entries.empty()) << level;
    for (const EntityInfoEnemy& e : entries) {
      EXPECT_GE(e.indexEnemy, 0) << level;
      EXPECT_LE(e.indexEnemy, 14) << level;
      // A count of 0 parses without an error, so the log check after the loop would not notice it.
      EXPECT_GT(e.numberEnemy, 0) << level;
    }
  }
  EXPECT_TRUE(log.errors.empty()) << log.errors;
}

TEST(LevelMap, ALevelBelowOneIsPlayedAsLevelOne) {
  LevelMap map;
  zd::Random random(1);
  zd::LogCapture log;
  EXPECT_EQ(map.WavesForLevel(0, random), Entries{E(0, 2)});
  EXPECT_EQ(map.WavesForLevel(-7, random), Entries{E(0, 2)});
  EXPECT_FALSE(log.errors.empty());
}

TEST(LevelMap, RandomWavesAfterTheMap) {
  LevelMap map;
  std::set<int32_t> kindsSeen, countsSeen;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    for (int32_t level : {41, 57, 1000}) {
      zd::Random random(seed);
      Entries entries = map.WavesForLevel(level, random);
      ASSERT_EQ(entries.size(), 3u) << level;
      std::set<int32_t> kinds;
      for (const EntityInfoEnemy& e : entries) {
        EXPECT_FALSE(e.isBoss);
        EXPECT_GE(e.indexEnemy, 0);
        EXPECT_LE(e.indexEnemy, 8);
        EXPECT_TRUE(e.numberEnemy == 4 || e.numberEnemy == 5) << e.numberEnemy;
        kinds.insert(e.indexEnemy);
        kindsSeen.insert(e.indexEnemy);
        countsSeen.insert(e.numberEnemy);
      }
      // The set folds equal kinds together, so a size of 3 means the three entries differ.
      EXPECT_EQ(kinds.size(), 3u) << "kinds repeat, seed " << seed;
    }
  }
  EXPECT_EQ(kindsSeen.size(), 9u);  // every kind 0..8 can come
  EXPECT_EQ(countsSeen, (std::set<int32_t>{4, 5}));

  // The same seed gives the same waves; the draws are kind, count, kind, count, ...
  zd::Random a(77), b(77), replay(77);
  Entries first = map.WavesForLevel(41, a);
  EXPECT_EQ(map.WavesForLevel(41, b), first);
  std::vector<int32_t> kinds = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (const EntityInfoEnemy& e : first) {
    // The upper bound is exclusive: nine kinds give an index of 0 to 8, and Range(4, 6) below
    // gives 4 or 5.
    int index = replay.Range(0, static_cast<int>(kinds.size()));
    EXPECT_EQ(e.indexEnemy, kinds[static_cast<size_t>(index)]);
    EXPECT_EQ(e.numberEnemy, replay.Range(4, 6));
    // A drawn kind leaves the pool, so later indexes count what remains: after index 2 takes kind
    // 2, index 2 means kind 3.
    kinds.erase(kinds.begin() + index);
  }
}

TEST(LevelMap, ACustomMapEndsWhereItsStringsEnd) {
  LevelMap map({"e1,1", ""});
  zd::Random random(3);
  EXPECT_EQ(map.WavesForLevel(1, random), Entries{E(1, 1)});
  EXPECT_TRUE(map.WavesForLevel(2, random).empty());  // a level without waves
  EXPECT_EQ(map.WavesForLevel(3, random).size(), 3u);
}

TEST(LevelEnvironment, BlocksOfTenCycleThroughThree) {
  struct Case {
    int32_t level;
    int32_t environment;
    // True on the first level of a block, such as 11 or 31, and for levels below one, which are
    // treated like level 1.
    bool stores;
  };
  const Case cases[] = {
      {1, 0, true},  {2, 0, false},  {10, 0, false}, {11, 1, true},  {20, 1, false},
      {21, 2, true}, {30, 2, false}, {31, 0, true},  {35, 0, false}, {41, 1, true},
      {61, 0, true}, {0, 0, true},   {-15, 0, true},
  };
  // The block is (level - 1) / 10, taken modulo 3: level 35 gives 34 / 10 = 3 and so environment
  // 0, level 41 gives 4 and so 1.
  for (const Case& c : cases) {
    EXPECT_EQ(LevelEnvironment::ForLevel(c.level), (LevelEnvironment{c.environment, c.stores}))
        << c.level;
  }
}

TEST(EnemyCount, AddsTheLevelsMonstersToTheSceneValue) {
  struct Case {
    int32_t sceneValue;
    Entries entries;
    int32_t max;
  };
  const Case cases[] = {
      {16, {E(0, 2)}, 18},
      {0, {E(0, 2)}, 2},
      {0, {B(4, 1), E(2, 7), B(3, 1)}, 9},
      {16, {}, 16},
  };
  for (const Case& c : cases) {
    EnemyCount count = EnemyCount::Count(c.sceneValue, c.entries);
    EXPECT_EQ(count.MAX_ENEMY, c.max);
    // The count starts full, so progress starts at 0. Bosses count like other monsters: 1 + 7 + 1
    // makes 9.
    EXPECT_EQ(count.CURRENT_ENEMY_HP, c.max);
    EXPECT_EQ(count.Progress(), 0.0f);
  }
  EnemyCount level9 = EnemyCount::Count(0, {E(2, 4), E(0, 3)});
  level9.CURRENT_ENEMY_HP -= 7;
  EXPECT_EQ(level9.Progress(), 1.0f);
  // The total is 16 + 4 = 20, so four kills fill 4 / 20 of the bar.
  EnemyCount withScene = EnemyCount::Count(16, {E(0, 4)});
  withScene.CURRENT_ENEMY_HP -= 4;
  EXPECT_FLOAT_EQ(withScene.Progress(), 0.2f);  // the scene value keeps the bar short of its end
  EXPECT_EQ(EnemyCount::Count(0, {}).Progress(), 0.0f);  // nothing to divide by
}

}  // namespace
}  // namespace game
