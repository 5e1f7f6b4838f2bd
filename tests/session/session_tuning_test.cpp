/*
 * Checks the step from tuning JSON to the level and economy values. Parsed roots, from the
 * embedded file or from short literals, go through the FromJson functions, and the tests look at
 * both the values and the log. An absent section or value keeps the default silently, a
 * well-formed one replaces it, and a bad one is logged and the fallback kept. That fallback is the
 * built-in default unless the caller passes a base.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/log.h"
#include "session/economy_tuning.h"
#include "session/level_tuning.h"

namespace zd {
// These must match the definitions in name, namespace and type, since only the linker joins them.
// The extern matters: a const at namespace scope is otherwise private to its own source file. The
// array has no bound here, so its length has to come from the second symbol.
extern const unsigned char kEmbeddedTuning[];
extern const std::size_t kEmbeddedTuningSize;
}  // namespace zd

namespace game {
namespace {

using nlohmann::json;

TEST(SessionTuning, TheEmbeddedFileHoldsTheLevelAndEconomySections) {
  // The size is passed explicitly, so the bytes need no terminating zero.
  std::string text(reinterpret_cast<const char*>(zd::kEmbeddedTuning), zd::kEmbeddedTuningSize);
  // With false as the third argument a syntax error throws nothing and yields a discarded value,
  // which the next line turns into a test failure.
  json root = json::parse(text, nullptr, false);
  ASSERT_FALSE(root.is_discarded());
  ASSERT_TRUE(root.contains("levels"));
  ASSERT_TRUE(root.contains("economy"));
  zd::LogCapture log;
  LevelTuning levels = LevelTuning::FromJson(root);
  EconomyTuning economy = EconomyTuning::FromJson(root);
  EXPECT_TRUE(log.errors.empty()) << log.errors;
  // The built-in default is 16, so a 0 here also shows that the value came from the file.
  EXPECT_EQ(levels.MAX_ENEMY, 0);  // the progress bar reaches its end with the last monster
  EXPECT_EQ(levels.spawnPoints.listPosEnemy.size(), 4u);
  EXPECT_EQ(levels.spawnPoints.listPosEnemyLe.size(), 3u);
  EXPECT_EQ(economy.baseCoinNum, 100);
}

TEST(SessionTuning, MissingValuesKeepTheDefaults) {
  // The rows cover a root without sections, a root that is not an object, and sections that are
  // present but empty.
  for (const char* text : {"{}", "[]", R"({"levels": {}, "economy": {}})"}) {
    zd::LogCapture log;
    LevelTuning levels = LevelTuning::FromJson(json::parse(text));
    EXPECT_EQ(levels.MAX_ENEMY, 16) << text;
    EXPECT_EQ(levels.spawnPoints.listPosEnemy.size(), 4u) << text;
    EXPECT_EQ(EconomyTuning::FromJson(json::parse(text)).baseCoinNum, 100) << text;
    EXPECT_TRUE(log.errors.empty()) << text;
  }
}

TEST(SessionTuning, TakesWellFormedValues) {
  // Four even and three odd points are the fewest accepted; one less of either is refused in the
  // last test.
  json root = json::parse(R"({"levels": {"MAX_ENEMY": 3,
                                         "listPosEnemy": [[1, 2, 3], [2, 0, 9], [3, 0, 9],
                                                          [4, 0, 9]],
                                         "listPosEnemyLe": [[-1.5, 0, 9], [2, 0, 9], [5, 0, 9]]},
                              "economy": {"baseCoinNum": 120}})");
  LevelTuning levels = LevelTuning::FromJson(root);
  EXPECT_EQ(levels.MAX_ENEMY, 3);
  ASSERT_EQ(levels.spawnPoints.listPosEnemy.size(), 4u);
  EXPECT_EQ(levels.spawnPoints.listPosEnemy[0], (zd::Vec3{1, 2, 3}));
  ASSERT_EQ(levels.spawnPoints.listPosEnemyLe.size(), 3u);
  EXPECT_EQ(levels.spawnPoints.listPosEnemyLe[0], (zd::Vec3{-1.5f, 0, 9}));
  EXPECT_EQ(EconomyTuning::FromJson(root).baseCoinNum, 120);
}

TEST(SessionTuning, BadValuesAreLoggedAndTheDefaultsKept) {
  const char* const cases[] = {
      R"({"levels": 5, "economy": "rich"})",
      R"({"levels": {"MAX_ENEMY": "16", "listPosEnemy": [[1, 2]], "listPosEnemyLe": 3},
          "economy": {"baseCoinNum": 1.5}})",
      R"({"levels": {"MAX_ENEMY": 4294967296, "listPosEnemy": [[1, 2, "z"]],
                     "listPosEnemyLe": [[1, 2, 3], 7]},
          "economy": {"baseCoinNum": null}})",
  };
  // 4294967296 is 2^32: cut to 32 bits it would become 0, an allowed value, so the range has to be
  // checked before narrowing.
  for (const char* text : cases) {
    zd::LogCapture log;
    json root = json::parse(text);
    LevelTuning levels = LevelTuning::FromJson(root);
    EconomyTuning economy = EconomyTuning::FromJson(root);
    EXPECT_EQ(levels.MAX_ENEMY, 16) << text;
    EXPECT_EQ(levels.spawnPoints.listPosEnemy, LevelTuning{}.spawnPoints.listPosEnemy) << text;
    EXPECT_EQ(levels.spawnPoints.listPosEnemyLe, LevelTuning{}.spawnPoints.listPosEnemyLe) << text;
    EXPECT_EQ(economy.baseCoinNum, 100) << text;
    EXPECT_FALSE(log.errors.empty()) << text;
  }
}

// Values that leave a level unplayable are refused by name: spawn points too few for the
// spawner's groups (monsters that never come, a level that never ends).
TEST(SessionTuning, UnplayableLevelValuesAreRefusedByName) {
  struct Case {
    const char* text;
    const char* named;
  };
  const Case cases[] = {
      {R"({"levels": {"listPosEnemy": []}})", "levels.listPosEnemy"},
      {R"({"levels": {"listPosEnemyLe": []}})", "levels.listPosEnemyLe"},
      {R"({"levels": {"listPosEnemy": [[0, 0, 9], [1, 0, 9], [2, 0, 9]]}})", "levels.listPosEnemy"},
      {R"({"levels": {"listPosEnemyLe": [[0, 0, 9], [1, 0, 9]]}})", "levels.listPosEnemyLe"},
      {R"({"levels": {"MAX_ENEMY": -1}})", "levels.MAX_ENEMY"},
  };
  // The base differs from the built-in defaults in all three values (5, 4 and 2 against 4, 3 and
  // 16), so falling back to the defaults instead of the base would fail.
  LevelTuning base;
  base.spawnPoints.listPosEnemy.assign(5, zd::Vec3{7, 0, 7});
  base.spawnPoints.listPosEnemyLe.assign(4, zd::Vec3{8, 0, 8});
  base.MAX_ENEMY = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    zd::LogCapture log;
    LevelTuning t = LevelTuning::FromJson(json::parse(c.text), base);
    EXPECT_TRUE(log.Contains(c.named)) << log.errors;
    // All three values are compared for each row, so refusing one must leave the others alone too.
    EXPECT_EQ(t.spawnPoints.listPosEnemy, base.spawnPoints.listPosEnemy);
    EXPECT_EQ(t.spawnPoints.listPosEnemyLe, base.spawnPoints.listPosEnemyLe);
    EXPECT_EQ(t.MAX_ENEMY, base.MAX_ENEMY);
  }
}

}  // namespace
}  // namespace game
