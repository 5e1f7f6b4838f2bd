// Level values an editor would set on the session: the progress denominator's scene
// value and the spawn points. Read from the "levels" section of the tuning file.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "session/spawn_point_table.h"

namespace game {

struct LevelTuning {
  // The spawner's groups need these many points (WaveSpawner::kGroupSize even ones, one
  // fewer odd ones); a file with fewer is refused.
  static constexpr size_t kLeastEvenPoints = WaveSpawner::kGroupSize;
  static constexpr size_t kLeastOddPoints = WaveSpawner::kGroupSize - 1;

  int32_t MAX_ENEMY = 16;  // added to the level's monster total
  SpawnPointTable spawnPoints{
      {{-4.5f, 0.0f, 30.0f}, {-1.5f, 0.0f, 30.0f}, {1.5f, 0.0f, 30.0f}, {4.5f, 0.0f, 30.0f}},
      {{-3.0f, 0.0f, 32.0f}, {0.0f, 0.0f, 32.0f}, {3.0f, 0.0f, 32.0f}},
  };

  // Starts from the defaults and takes every well-formed value of root["levels"]; a value
  // of the wrong form is logged and the default kept.
  static LevelTuning FromJson(const nlohmann::ordered_json& root);
  // The same over `base` instead of the defaults: what `root` lacks or is refused is base's.
  static LevelTuning FromJson(const nlohmann::ordered_json& root, const LevelTuning& base);
};

}  // namespace game
