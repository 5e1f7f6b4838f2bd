// One wave entry of a level: a number of monsters of one kind.
#pragma once

#include <cstdint>

namespace game {

struct EntityInfoEnemy {
  bool isBoss = false;
  int32_t indexEnemy = 0;   // monster kind: index into the monster templates
  int32_t numberEnemy = 0;  // how many monsters the entry spawns

  bool operator==(const EntityInfoEnemy&) const = default;
};

}  // namespace game
