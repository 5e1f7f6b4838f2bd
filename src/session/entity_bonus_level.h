// One bonus-level layout: the boss and the cells of the starting heroes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct EntityBonusLevel {
  EntityBonusLevel(int32_t indexLevelBoss_, std::string chuoiPosPlayer_)
      : indexLevelBoss(indexLevelBoss_), chuoiPosPlayer(std::move(chuoiPosPlayer_)) {}

  int32_t indexLevelBoss;      // boss number 1..3; its monster kind is this minus 1
  std::string chuoiPosPlayer;  // cells 0..14 joined by "|"

  // The cells of chuoiPosPlayer in order. A part that is not a cell number 0..14 is
  // logged and skipped.
  std::vector<int32_t> Cells() const;
};

}  // namespace game
