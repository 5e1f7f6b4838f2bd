// The built-in level map: one text of wave entries per level, and random waves for the
// levels beyond it.
//
// Grammar of one level: entries separated by "|"; an entry is a kind tag and a count
// separated by ","; the tag is "e" (normal monsters) or "b" (bosses) followed by the
// monster kind. Entries spawn in their written order. Example: "e2,4|b0,1".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "session/entity_info_enemy.h"

namespace zd {
class Random;
}

namespace game {

class LevelMap {
 public:
  // Random waves after the map: this many entries of distinct kinds 0..kRandomKindCount-1,
  // each of kRandomCountMin..kRandomCountMax monsters.
  static constexpr int32_t kRandomEntryCount = 3;
  static constexpr int32_t kRandomKindCount = 9;
  static constexpr int32_t kRandomCountMin = 4;
  static constexpr int32_t kRandomCountMax = 5;

  // The 40 built-in levels; entry k - 1 is level k.
  static const std::vector<std::string>& BuiltInMap();

  LevelMap() : listMapLv(BuiltInMap()) {}
  explicit LevelMap(std::vector<std::string> map) : listMapLv(std::move(map)) {}

  // The wave entries of a level (1-based). Levels beyond the map get random waves drawn
  // from `random`. A level below 1 (a damaged record) is played as level 1.
  std::vector<EntityInfoEnemy> WavesForLevel(int32_t gameLevel, zd::Random& random) const;

  // One level's text. A part whose tag has neither "e" nor "b" is skipped; so is a part
  // whose kind or count is not a decimal number 0 or more (logged).
  static std::vector<EntityInfoEnemy> ParseLevel(std::string_view text);
  static std::vector<EntityInfoEnemy> RandomWaves(zd::Random& random);

  std::vector<std::string> listMapLv;
};

}  // namespace game
