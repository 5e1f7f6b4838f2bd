// What a save record may hold, in one place for the save file's loader and the progress
// code: the loader repairs a record by these rules, the progress code refuses a record
// that breaks them, so every record the game loads can also be exported.
//
// The rules, in the order they are applied:
//  - the level is at least 1 (a lower one becomes 1);
//  - coins and the other counters are not below 0 (a lower one becomes 0);
//  - the open areas number 0 to 15 (outside, the nearer limit);
//  - the time stamp is a signed decimal number or empty (else emptied: the next save
//    stamps it anew);
//  - a board entry names an area 0..14, a hero kind 0..2 and a hero level 1..10; any
//    other entry is left off the board;
//  - an area holds one hero: the first entry of an area keeps it, a later one moves to
//    the lowest open area no entry holds, or is left off the board when none is free.
// Whatever a repair leaves off or changes stays in the copy of the file the loader keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/game_save_data.h"

namespace game {

class RecordRules {
 public:
  static constexpr int32_t kAreas = 15;
  static constexpr int32_t kHeroKinds = 3;
  static constexpr int32_t kHeroLevels = 10;
  static constexpr size_t kMaxStampLength = 24;

  // Applies every rule; one line per repair, empty when the record was sound.
  static std::vector<std::string> Repair(gameSaveData::gameSaveStatus& record);
  // Empty when the record is sound; otherwise what the first repair would mend.
  static std::string Check(const gameSaveData::gameSaveStatus& record);
};

}  // namespace game
