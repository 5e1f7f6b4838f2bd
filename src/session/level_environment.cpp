/*
 * Turns a level number into scenery by integer division: level 31 gives 30 / 10 % 3 = 0 and opens
 * a block.
 */
#include "session/level_environment.h"

namespace game {

LevelEnvironment LevelEnvironment::ForLevel(int32_t gameLevel) {
  if (gameLevel < 1) gameLevel = 1;
  int32_t a = gameLevel - 1;
  LevelEnvironment out;
  out.environment = (a / kLevelsPerEnvironment) % kEnvironmentCount;
  out.storesIndexImgMap = a % kLevelsPerEnvironment == 0;
  return out;
}

}  // namespace game
