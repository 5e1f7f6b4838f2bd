// The scenery of a level: blocks of ten levels cycle through the three environments.
#pragma once

#include <cstdint>

namespace game {

struct LevelEnvironment {
  static constexpr int32_t kEnvironmentCount = 3;
  static constexpr int32_t kLevelsPerEnvironment = 10;

  int32_t environment = 0;         // index of the environment shown, 0..2
  bool storesIndexImgMap = false;  // first level of a block: store it under "indexImgMap"

  // Levels 1-10 environment 0, 11-20 1, 21-30 2, 31-40 0 again, ... A level below 1 (a
  // damaged record) counts as level 1.
  static LevelEnvironment ForLevel(int32_t gameLevel);

  bool operator==(const LevelEnvironment&) const = default;
};

}  // namespace game
