#include <gtest/gtest.h>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/log.h"
#include "session/economy_tuning.h"
#include "session/level_tuning.h"

namespace zd {
extern const unsigned char kEmbeddedTuning[];
extern const std::size_t kEmbeddedTuningSize;
}  // namespace zd

namespace game {
namespace {

using nlohmann::json;

TEST(SessionTuning, TheEmbeddedFileHoldsTheLevelAndEconomySections) {
  std::string text(reinterpret_cast<const char*>(zd::kEmbeddedTuning), zd::kEmbeddedTuningSize);
  json root = json::parse(text, nullptr, false);
  ASSERT_FALSE(root.is_discarded());
  ASSERT_TRUE(root.contains("levels"));
  ASSERT_TRUE(root.contains("economy"));
  zd::LogCapture log;
  LevelTuning levels = LevelTuning::FromJson(root);
  EconomyTuning economy = EconomyTuning::FromJson(root);
  EXPECT_TRUE(log.errors.empty()) << log.errors;
  EXPECT_EQ(levels.MAX_ENEMY, 0);  // the progress bar reaches its end with the last monster
  EXPECT_EQ(levels.spawnPoints.listPosEnemy.size(), 4u);
  EXPECT_EQ(levels.spawnPoints.listPosEnemyLe.size(), 3u);
  EXPECT_EQ(economy.baseCoinNum, 100);
}

TEST(SessionTuning, MissingValuesKeepTheDefaults) {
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
  json root = json::parse(R"({"levels": {"MAX_ENEMY": 3,
                                         "listPosEnemy": [[1, 2, 3]],
                                         "listPosEnemyLe": [[-1.5, 0, 9], [2, 0, 9]]},
                              "economy": {"baseCoinNum": 120}})");
  LevelTuning levels = LevelTuning::FromJson(root);
  EXPECT_EQ(levels.MAX_ENEMY, 3);
  ASSERT_EQ(levels.spawnPoints.listPosEnemy.size(), 1u);
  EXPECT_EQ(levels.spawnPoints.listPosEnemy[0], (zd::Vec3{1, 2, 3}));
  ASSERT_EQ(levels.spawnPoints.listPosEnemyLe.size(), 2u);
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

}  // namespace
}  // namespace game
